#pragma once
// Colours packed blue-green-red: 0x00BBGGRR, so 2907084 is #CC5B2C. A value with the high
// bit set is a system colour (0x80000000 | index) that ColorToRGB resolves to our fixed palette.
// TColor is an enumeration so that a property of this type can be told from a plain integer:
// write TColor(0x2C5BCC) for a literal.
#include <cstdint>

enum TColor : std::int32_t {};

inline constexpr TColor TColorOfSystem(std::uint32_t index) {
    return static_cast<TColor>(0x80000000u | index);
}
inline constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

inline constexpr TColor clBlack = TColor(0x000000);
inline constexpr TColor clMaroon = TColor(0x000080);
inline constexpr TColor clGreen = TColor(0x008000);
inline constexpr TColor clOlive = TColor(0x008080);
inline constexpr TColor clNavy = TColor(0x800000);
inline constexpr TColor clPurple = TColor(0x800080);
inline constexpr TColor clTeal = TColor(0x808000);
inline constexpr TColor clGray = TColor(0x808080);
inline constexpr TColor clSilver = TColor(0xC0C0C0);
inline constexpr TColor clRed = TColor(0x0000FF);
inline constexpr TColor clLime = TColor(0x00FF00);
inline constexpr TColor clYellow = TColor(0x00FFFF);
inline constexpr TColor clBlue = TColor(0xFF0000);
inline constexpr TColor clFuchsia = TColor(0xFF00FF);
inline constexpr TColor clAqua = TColor(0xFFFF00);
inline constexpr TColor clWhite = TColor(0xFFFFFF);

inline constexpr TColor clScrollBar = TColorOfSystem(0);
inline constexpr TColor clBackground = TColorOfSystem(1);
inline constexpr TColor clActiveCaption = TColorOfSystem(2);
inline constexpr TColor clInactiveCaption = TColorOfSystem(3);
inline constexpr TColor clMenu = TColorOfSystem(4);
inline constexpr TColor clWindow = TColorOfSystem(5);
inline constexpr TColor clWindowFrame = TColorOfSystem(6);
inline constexpr TColor clMenuText = TColorOfSystem(7);
inline constexpr TColor clWindowText = TColorOfSystem(8);
inline constexpr TColor clCaptionText = TColorOfSystem(9);
inline constexpr TColor clActiveBorder = TColorOfSystem(10);
inline constexpr TColor clInactiveBorder = TColorOfSystem(11);
inline constexpr TColor clAppWorkSpace = TColorOfSystem(12);
inline constexpr TColor clHighlight = TColorOfSystem(13);
inline constexpr TColor clHighlightText = TColorOfSystem(14);
inline constexpr TColor clBtnFace = TColorOfSystem(15);
inline constexpr TColor clBtnShadow = TColorOfSystem(16);
inline constexpr TColor clGrayText = TColorOfSystem(17);
inline constexpr TColor clBtnText = TColorOfSystem(18);
inline constexpr TColor clInactiveCaptionText = TColorOfSystem(19);
inline constexpr TColor clBtnHighlight = TColorOfSystem(20);
inline constexpr TColor cl3DDkShadow = TColorOfSystem(21);
inline constexpr TColor cl3DLight = TColorOfSystem(22);
inline constexpr TColor clInfoText = TColorOfSystem(23);
inline constexpr TColor clInfoBk = TColorOfSystem(24);
// Not a colour: "draw nothing" where a control allows it.
inline constexpr TColor clNone = TColor(0x1FFFFFFF);

// The fixed colour of a system colour (clBtnFace #F0F0F0, clWindow #FFFFFF, clWindowText
// #000000, ...); other values come back as they are. An unknown system index gives black.
TColor ColorToRGB(TColor color);
// "#RRGGBB" of the resolved colour.
const char* ColorToHtml(TColor color, char (&buffer)[8]);
// Components of the resolved colour, 0..255.
int GetRValue(TColor color);
int GetGValue(TColor color);
int GetBValue(TColor color);
