#pragma once
// The layout text. Grammar (keywords and identifiers without regard to case):
//
//   object   := "object" Name ":" ClassName { property | object } "end"
//   property := Name { "." Name } "=" value
//   value    := integer | string | identifier | "[" [ identifier { "," identifier } ] "]"
//             | "(" { value } ")"
//   integer  := [ "-" ] digits | "$" hexdigits
//   string   := piece { piece | "+" piece }      pieces that touch concatenate ('it''s'#231);
//                                                "+" joins pieces across blanks and lines
//   piece    := "'" { character | "''" } "'"     UTF-8 in the text, converted to code page 1252
//             | "#" digits                       the 1252 byte itself (0..255)
//
// In a list, strings separated by blanks or line breaks are separate items.
//
// Comments: "//" to the end of the line. Everything read here comes from a resource that could
// be damaged or hand-edited: every error is an EReadError naming the line, never a crash, and
// nesting is bounded so that a hostile text cannot exhaust the stack.
#include <string_view>

#include "platform/classes/TLayoutObject.h"

class TLayoutParser {
public:
    static constexpr int MaxDepth = 64;

    // The one root object of the text; anything after its "end" but blanks and comments is an
    // error.
    static TLayoutObject Parse(std::string_view utf8Text);
};
