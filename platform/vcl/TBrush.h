/*
 * Keeps a colour and a style behind setters that report real changes through OnChange, so whoever
 * uses the brush can react to them.
 */
#pragma once
// How areas are filled: a colour, or nothing (bsClear).
#include "platform/classes/TNotifyEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/VclTypes.h"

class TBrush : public TPersistent {
public:
    TBrush() = default;

    TColor Color() const noexcept { return m_color; }
    void SetColor(TColor color);
    TBrushStyle Style() const noexcept { return m_style; }
    void SetStyle(TBrushStyle style);
    void Assign(const TBrush& source);

    TNotifyEvent OnChange;

private:
    void changed();

    // A new brush fills in solid white.
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
};
