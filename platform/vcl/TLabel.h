#pragma once
// A text on its parent. With AutoSize (the default) the label takes the size of its text; without
// it the size is fixed and the text is clipped to it. Transparent: no background, what lies
// below shows through.
#include "platform/vcl/TGraphicControl.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    TAlignment Alignment() const noexcept { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const noexcept { return m_layout; }
    void SetLayout(TTextLayout layout);
    bool Transparent() const noexcept { return m_transparent; }
    void SetTransparent(bool transparent);
    bool WordWrap() const noexcept { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    bool AutoSize() const noexcept { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    void Loaded() override;

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void adjustSize();

    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    bool m_transparent = false;
    bool m_wordWrap = false;
    bool m_autoSize = true;
};
