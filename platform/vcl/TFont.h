#pragma once
// A font description: family name, character height in pixels, style and colour. On Linux the
// family is found through the fontconfig file that the library loads at start (Tahoma, Fixedsys,
// Arial). Tells its owner of every change through OnChange.
#include "platform/classes/TNotifyEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/VclTypes.h"

class TFont : public TPersistent {
public:
    TFont() = default;

    const AnsiString& Name() const noexcept { return m_name; }
    void SetName(const AnsiString& name);
    // Character height in pixels, as the layouts give it; a negative value is taken as its size.
    int Height() const noexcept { return m_height; }
    void SetHeight(int height);
    // Points at 96 pixels per inch (Height * 72 / 96), for code that thinks in points.
    int Size() const noexcept;
    void SetSize(int points);
    TFontStyles Style() const noexcept { return m_style; }
    void SetStyle(TFontStyles style);
    TColor Color() const noexcept { return m_color; }
    void SetColor(TColor color);

    // Takes every attribute of the other font; one OnChange.
    void Assign(const TFont& source);
    bool SameAs(const TFont& other) const;

    TNotifyEvent OnChange;

private:
    void changed();

    AnsiString m_name = "Tahoma";
    int m_height = 11;
    TFontStyles m_style;
    TColor m_color = clWindowText;
};
