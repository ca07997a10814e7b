/*
 * Turns field values into locale-independent text and reads dates back, and converts between UTF-8
 * and the ANSI code page. Of picks the form by the field's type and relies on Date and Number,
 * which the JSON writer also calls directly. Conversion errors become CdsToolError in ParseDate
 * and ToAnsi, so callers get a message ready to show.
 */
#include "apps/cdstool/CdsValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "apps/cdstool/CdsToolError.h"
#include "apps/cdstool/CdsToolTexts.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

std::string CdsValueText::Of(const TField& field) {
    if (field.IsNull()) return std::string();
    switch (field.DataType()) {
        case ftString:
            return ToUtf8(field.AsString());
        case ftFloat:
            return Number(field.AsFloat());
        case ftInteger:
            return std::to_string(field.AsInteger());
        case ftDate:
            return Date(field.AsDateTime());
        case ftBoolean:
            return field.AsBoolean() ? "true" : "false";
        default:
            return std::string();
    }
}

std::string CdsValueText::Date(double day) {
    int year = 0, month = 0, dayOfMonth = 0;
    DecodeDate(day, year, month, dayOfMonth);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dayOfMonth);
    return text;
}

std::string CdsValueText::Number(double value) {
    // NaN is the one value unequal to itself.
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    char text[32];
    // Gives the shortest digits that read back as the same double, and no closing zero byte, so
    // the end comes from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

double CdsValueText::ParseDate(const std::string& text) {
    const auto bad = [&] {
        return CdsToolError(FormatUtf8(cdstool::texts::BadDate, {QuotedSliceUtf8(text)}));
    };
    // With length and hyphens fixed, the slices below cannot run past the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') throw bad();
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        const char* first = text.data() + starts[i];
        const char* last = first + lengths[i];
        const auto r = std::from_chars(first, last, parts[i]);
        // from_chars accepts a minus sign, so "-123-01-05" would otherwise pass as a year of -123.
        // The test on ptr refuses a part that is not digits to its end, such as "1x".
        if (r.ec != std::errc() || r.ptr != last || *first == '-' || *first == '+') throw bad();
    }
    try {
        return EncodeDate(parts[0], parts[1], parts[2]);
    } catch (const EConvertError&) {
        throw bad();
    }
}

AnsiString CdsValueText::ToAnsi(const std::string& utf8, const std::string& what) {
    try {
        return Utf8ToAnsi(utf8);
    } catch (const EConvertError&) {
        throw CdsToolError(FormatUtf8(cdstool::texts::NotAnsi, {what, QuotedSliceUtf8(utf8)}));
    }
}

std::string CdsValueText::ToUtf8(const AnsiString& ansi) {
    // The library refuses the undefined bytes in texts it keeps; a message may still quote one.
    return AnsiToUtf8(ansi, TextPolicy::Replace);
}
