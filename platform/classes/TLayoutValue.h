#pragma once
// One property value as the layout text gives it, before it is matched with the property's type.
//
//   Integer     36, -3, $FF
//   String      'Informe a cota'#231#227'o'   (already in code page 1252)
//   Identifier  True, clNavy, bsNone, FormCreate
//   Set         [fsBold, fsItalic]            (identifiers)
//   List        ( 'a' 'b' )                   (values, usually strings)
#include <cstdint>
#include <vector>

#include "platform/rtl/AnsiString.h"

struct TLayoutValue {
    enum class Kind { Integer, String, Identifier, Set, List };

    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    AnsiString text;                 // String, Identifier
    std::vector<AnsiString> items;   // Set
    std::vector<TLayoutValue> list;  // List
    int line = 0;                    // where the value begins

    // "inteiro", "texto", ...: for error messages, in 1252.
    static AnsiString KindName(Kind kind);
};
