#pragma once
// Internal to the UI library: the characters of code page 1252 whose ink reaches furthest above
// and below the line in a Latin face. Both canvas devices widen a font's line to the ink of these
// (the marks over capitals reach above some faces' own ascent) rather than measure all 218
// printable characters, which would load five times the glyphs at start-up. A character added to
// 1252's printable set that reaches further belongs here.
#include <string_view>

namespace vcl::detail {

inline constexpr std::string_view kTallAndDeep1252 =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD1\xD2\xD3\xD4\xD5"
    "\xD6\xD9\xDA\xDB\xDC\xDD\x8A\x8E\x9F"     // capitals with marks
    "|\xA6()[]{}\xA7\xB6$\x83\x82\x84,;_"      // tall and deep punctuation
    "gjpqyQ\xE7\xC7\xB8\xB5\xFE\xFD\xFF\xBF";  // descenders

}  // namespace vcl::detail
