#pragma once
// Lines of text in a box, drawn top-down from its top line and clipped at the bottom. Changing
// the lines repaints the memo. A line added at the end (Lines().Add, Enter typed) brings the end
// into view, as the caret would; while lines lie outside the view a slim bar on the right shows
// which part is in view. ReadOnly keeps typed keys from changing the lines; a memo that cannot
// take the focus (inside a disabled panel) gets no keys at all, and is never scrolled by hand.
#include "platform/classes/TStringList.h"
#include "platform/vcl/TWinControl.h"

class TCanvas;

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

    // The lines joined with line breaks; setting it splits it into lines, shown from the first.
    AnsiString Text() const override { return m_lines.Text(); }
    void SetText(const AnsiString& text) override;

    // The first line in view.
    int TopLine() const noexcept { return m_topLine; }

    // Typing edits the last line (characters, Backspace, Enter) unless ReadOnly.
    void KeyPress(char& key) override;

protected:
    void PaintWindow(TCanvas& target) override;

private:
    // The memo's lines: one inserted at the end asks for the end to be shown.
    class MemoLines final : public TStringList {
    public:
        explicit MemoLines(TMemo& memo) : m_memo(memo) {}
        void Insert(int index, const AnsiString& text) override;

    private:
        TMemo& m_memo;
    };

    struct View {
        int textWidth = 0;  // what a line may take, the bar's room left out when it shows
        int first = 0;      // the top line
        int last = -1;      // the last line drawn whole or in part
        bool bar = false;   // some lines lie outside the view
    };
    View view(TCanvas& canvas, int textWidth, int height);
    int lineHeight(TCanvas& canvas, int index, int textWidth);
    void paintBar(TCanvas& canvas, const View& v, const TRect& area);

    MemoLines m_lines{*this};
    int m_topLine = 0;
    bool m_showEnd = false;
    bool m_readOnly = false;
    TFormBorderStyle m_borderStyle = bsSingle;
    bool m_wordWrap = true;
    TAlignment m_alignment = taLeftJustify;
};
