/*
 * Checks field names, types, sizes and text bytes, compares names and turns date texts into day
 * numbers. The checks are predicates that share no state and report by return value. ParseDate
 * reports by exception, and it reads ShortDateFormat and DateSeparator, so the same text can give
 * another date when those settings change.
 */
#include "platform/db/FieldRules.h"

#include <strings.h>
#include <cctype>

#include "platform/db/DbTexts.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

namespace db::rules {

bool ValidName(const AnsiString& name) noexcept {
    if (name.empty() || name.size() > static_cast<std::size_t>(MaxNameLength)) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    // Unsigned, so that accented bytes such as 0xC7 are not taken for negative values below 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == ';') return false;
    }
    return !Undefined1252(name);
}

// Takes an int so that a raw number can be checked before it is treated as a TFieldType.
bool ValidType(int type) noexcept {
    return type >= ftString && type <= ftBoolean;
}

bool ValidSize(TFieldType type, int size) noexcept {
    if (type == ftString) return size >= 1 && size <= TStringField::MaxSize;
    return size == 0;
}

std::optional<unsigned char> Undefined1252(const AnsiString& text) noexcept {
    for (unsigned char c : text) {
        // Every text the system handles passes here, mostly ASCII: one comparison a byte.
        if (c < 0x81 || c > 0x9D) continue;
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return c;
    }
    return std::nullopt;
}

bool EqualNames(const AnsiString& a, const AnsiString& b) noexcept {
    // The size test is cheap and settles most unequal names before the case-blind comparison.
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A date text in ShortDateFormat's order of day, month and year, with DateSeparator, or as
// yyyy-mm-dd. Two-digit years fall in 1950..2049.
TDateTime ParseDate(const AnsiString& raw) {
    const AnsiString text = Trim(raw);
    int parts[3] = {0, 0, 0};
    // Digits are counted apart from the values, because "24" and "0024" have the same value but
    // are different years.
    int digits[3] = {0, 0, 0};
    int count = 0;
    char separator = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (count == 3 || digits[count] == 4)
                throw EConvertError(FormatText(db::texts::NotADate, {QuotedSlice(raw)}));
            parts[count] = parts[count] * 10 + (c - '0');
            ++digits[count];
        } else {
            // Refuses a leading separator, two in a row and a third one.
            if (digits[count] == 0 || count == 2)
                throw EConvertError(FormatText(db::texts::NotADate, {QuotedSlice(raw)}));
            if (separator == 0) separator = c;
            if (c != separator)
                throw EConvertError(FormatText(db::texts::NotADate, {QuotedSlice(raw)}));
            ++count;
        }
    }
    if (count != 2 || digits[2] == 0)
        throw EConvertError(FormatText(db::texts::NotADate, {QuotedSlice(raw)}));
    int year, month, day;
    if (separator == '-' && digits[0] == 4) {
        year = parts[0], month = parts[1], day = parts[2];
    } else {
        if (separator != DateSeparator)
            throw EConvertError(FormatText(db::texts::NotADate, {QuotedSlice(raw)}));
        // The order of the letters d, m and y in the short format decides which part is which.
        int order[3] = {0, 1, 2};  // positions of day, month, year
        int next = 0;
        char seen = 0;
        for (char c : ShortDateFormat) {
            const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if ((l == 'd' || l == 'm' || l == 'y') && l != seen && next < 3) {
                // Each run of a letter takes the next position: "mm/dd/yyyy" gives month 0, day 1,
                // year 2, so 03/25/2024 is 25 March.
                order[l == 'd' ? 0 : (l == 'm' ? 1 : 2)] = next++;
                seen = l;
            }
        }
        // A format that lacks one of the three letters falls back to day, month, year.
        if (next != 3) order[0] = 0, order[1] = 1, order[2] = 2;
        day = parts[order[0]], month = parts[order[1]], year = parts[order[2]];
        // 49 becomes 2049 and 50 becomes 1950.
        if (digits[order[2]] <= 2) year += year < 50 ? 2000 : 1900;
    }
    try {
        return EncodeDate(year, month, day);
    } catch (const EConvertError&) {
        // Rethrown so that the message quotes the text as it was given.
        throw EConvertError(FormatText(db::texts::NotADate, {QuotedSlice(raw)}));
    }
}

}  // namespace db::rules
