#pragma once
// Lines of text in a box, drawn top-down from the first line and clipped at the bottom. Changing
// the lines repaints the memo. ReadOnly keeps typed keys from changing the lines; a memo that
// cannot take the focus (inside a disabled panel) gets no keys at all.
#include "platform/classes/TStringList.h"
#include "platform/vcl/TWinControl.h"

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);

    TStrings& Lines() noexcept { return m_lines; }
    const TStrings& Lines() const noexcept { return m_lines; }
    bool ReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // bsNone or bsSingle (a one-pixel frame).
    TFormBorderStyle BorderStyle() const noexcept { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    bool WordWrap() const noexcept { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    TAlignment Alignment() const noexcept { return m_alignment; }
    void SetAlignment(TAlignment alignment);

    // The lines joined with line breaks; setting it splits it into lines.
    AnsiString Text() const override { return m_lines.Text(); }
    void SetText(const AnsiString& text) override { m_lines.SetText(text); }

    // Typing edits the last line (characters, Backspace, Enter) unless ReadOnly.
    void KeyPress(char& key) override;

protected:
    void PaintWindow(cairo_t* cr) override;

private:
    TStringList m_lines;
    bool m_readOnly = false;
    TFormBorderStyle m_borderStyle = bsSingle;
    bool m_wordWrap = true;
    TAlignment m_alignment = taLeftJustify;
};
