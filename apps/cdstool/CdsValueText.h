#pragma once
// The text form of field values that cdstool shows and exchanges, the same whatever the locale:
// dates as yyyy-mm-dd, numbers with a point and as few digits as give the value back exactly,
// booleans as true and false. Texts in UTF-8.
#include <string>

#include "platform/db/TField.h"

class CdsValueText {
public:
    // "" for an empty field.
    static std::string Of(const TField& field);
    static std::string Date(double day);
    static std::string Number(double value);
    // The day of a "yyyy-mm-dd" text; CdsToolError otherwise.
    static double ParseDate(const std::string& text);
    // The 1252 text of a UTF-8 one; CdsToolError naming what it is for.
    static AnsiString ToAnsi(const std::string& utf8, const std::string& what);
    // The UTF-8 of a 1252 text, with a '?' for a byte that 1252 leaves undefined.
    static std::string ToUtf8(const AnsiString& ansi);
};
