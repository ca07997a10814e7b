#pragma once
// Rules that a field's definition and values obey wherever they come from (declared fields,
// field definitions, packets), so that whatever a dataset holds can be written to a packet
// and read back.
#include <cstdint>
#include <optional>

#include "platform/db/TFieldType.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/DateUtils.h"

namespace db::rules {

constexpr int MaxNameLength = 64;
constexpr int MaxLabelLength = 255;
constexpr int MaxDisplayWidth = 65535;
// The days of 0001-01-01 and 9999-12-31.
constexpr std::int64_t MinDay = -693593;
constexpr std::int64_t MaxDay = 2958465;

// Not empty, at most MaxNameLength bytes, no control character, blank at either end or ';'.
bool ValidName(const AnsiString& name) noexcept;
bool ValidType(int type) noexcept;
// Texts: 1..TStringField::MaxSize; every other type: 0.
bool ValidSize(TFieldType type, int size) noexcept;
// The first byte that code page 1252 leaves undefined, if any.
std::optional<unsigned char> Undefined1252(const AnsiString& text) noexcept;
bool EqualNames(const AnsiString& a, const AnsiString& b) noexcept;
// A date text in ShortDateFormat's order of day, month and year with DateSeparator, or
// yyyy-mm-dd. EConvertError quoting the text otherwise.
TDateTime ParseDate(const AnsiString& text);

}  // namespace db::rules
