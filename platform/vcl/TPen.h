#pragma once
// How outlines are drawn: colour, width in pixels (drawn inside the figure's rectangle) and style.
#include "platform/classes/TNotifyEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/VclTypes.h"

class TPen : public TPersistent {
public:
    TPen() = default;

    TColor Color() const noexcept { return m_color; }
    void SetColor(TColor color);
    int Width() const noexcept { return m_width; }
    // At least 1.
    void SetWidth(int width);
    TPenStyle Style() const noexcept { return m_style; }
    void SetStyle(TPenStyle style);
    void Assign(const TPen& source);

    TNotifyEvent OnChange;

private:
    void changed();

    TColor m_color = clBlack;
    int m_width = 1;
    TPenStyle m_style = psSolid;
};
