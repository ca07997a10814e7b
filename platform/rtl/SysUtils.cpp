/*
 * Turns numbers into text and back, and fills message templates. Floats going out are first cut to
 * a string of decimal digits, and every later step (rounding, grouping, choosing the notation)
 * works on that string, so binary error cannot creep back in. Text coming in is trimmed and
 * checked character by character; the throwing and the Try functions share one parser, which
 * writes its result only on success. The separators are read from the shared format settings at
 * each call, so a change there affects the next conversion.
 */
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/RtlTexts.h"

namespace {

// A finite value as `precision` significant decimal digits: value = 0.digits * 10^point, digits
// without a leading zero (all zeros for 0). glibc's printf rounds exactly from the binary value,
// which is the first of the two roundings.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Where the decimal separator falls in digits: "12345" with 4 is 1234.5, and "12" with -3 is
    // 0.00012.
    int point = 0;
};

// The value must be finite: the text of an infinity or a NaN has no 'e' for the loop to stop at.
// One digit stands before the point, hence precision - 1 decimals.
Decimal ToDecimal(double value, int precision) {
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    // "d.ddddde+XX"
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    const int exponent = std::atoi(p + 1);
    d.point = exponent + 1;
    if (d.digits.find_first_not_of('0') == std::string::npos) d.point = 1;
    return d;
}

bool AllZero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

// Adds one unit in the last place of a decimal digit string; may grow it by one digit.
void Increment(std::string& digits) {
    // Nines turn to zeros until another digit takes the carry; when all are nines, "999" becomes
    // "000" and then gains its leading 1.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

AnsiString General(const Decimal& d, int precision, int expDigits) {
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    AnsiString out = d.negative && !AllZero(digits) ? "-" : "";
    const int exponent = d.point - 1;
    if (AllZero(digits)) return "0";
    // With precision 15, 1e15 has exponent 15 and goes scientific, while 0.00001 has exponent -5
    // and is still written out.
    if (exponent >= precision || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += DecimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        if (exponent < 0) out += '-';
        std::string e = std::to_string(std::abs(exponent));
        if (static_cast<int>(e.size()) < expDigits)
            e.insert(0, static_cast<std::size_t>(expDigits) - e.size(), '0');
        return out + e;
    }
    if (d.point <= 0) {
        out += '0';
        out += DecimalSeparator;
        out.append(static_cast<std::size_t>(-d.point), '0');
        return out + digits;
    }
    const std::size_t point = static_cast<std::size_t>(d.point);
    // The trailing zeros dropped above are put back where they hold places: 1200 arrives here as
    // "12" with point 4.
    if (digits.size() <= point) {
        out += digits;
        return out.append(point - digits.size(), '0');
    }
    out.append(digits, 0, point);
    out += DecimalSeparator;
    return out.append(digits, point);
}

// Unlike General, keeps trailing zeros, since they show the precision asked for: 1.5 with 4 digits
// and 2 exponent digits is "1,500E+00" under ",".
AnsiString Exponent(const Decimal& d, int expDigits) {
    AnsiString out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += DecimalSeparator;
        out.append(d.digits, 1);
    }
    const int exponent = AllZero(d.digits) ? 0 : d.point - 1;
    out += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    const std::size_t want = static_cast<std::size_t>(std::clamp(expDigits, 0, 4));
    if (e.size() < want) e.insert(0, want - e.size(), '0');
    return out + e;
}

// The second rounding, on the text: `digits` decimals, halves away from zero.
AnsiString Fixed(const Decimal& d, int digits, bool group) {
    std::string intPart, frac;
    if (d.point <= 0) {
        // Zeros lost between the separator and the first digit return here: "123" with point -2
        // gives the decimals "00123".
        intPart = "0";
        frac = std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    } else {
        const std::size_t point = static_cast<std::size_t>(d.point);
        // Needs at least point digits, or substr(point) throws; FloatToStrF sends larger values to
        // General first.
        intPart = d.digits.substr(0, point);
        frac = d.digits.substr(point);
    }
    const std::size_t want = static_cast<std::size_t>(digits);
    if (frac.size() > want) {
        // The first dropped digit decides alone, because a half goes up as well. For 1234567.8915
        // with 3 decimals, "8915..." is cut to "891" and the 5 makes it "892".
        const bool up = frac[want] >= '5';
        frac.resize(want);
        if (up) {
            // Both parts are joined so that a carry can cross the separator: 9.996 with 2 decimals
            // goes from "999" to "1000". Splitting from the end then gives "10" and "00", although
            // the integer part has grown.
            std::string all = intPart + frac;
            Increment(all);
            intPart = all.substr(0, all.size() - want);
            frac = all.substr(all.size() - want);
        }
    } else {
        frac.append(want - frac.size(), '0');
    }
    // Decided after the rounding, so that a negative value that became zero loses its sign.
    AnsiString out = d.negative && !(AllZero(intPart) && AllZero(frac)) ? "-" : "";
    if (group) {
        for (std::size_t i = 0; i < intPart.size(); ++i) {
            // Counts the digits still to come: in "1234567" a separator goes in with 6 and with 3
            // left.
            if (i > 0 && (intPart.size() - i) % 3 == 0) out += ThousandSeparator;
            out += intPart[i];
        }
    } else {
        out += intPart;
    }
    if (want > 0) {
        out += DecimalSeparator;
        out += frac;
    }
    return out;
}

bool IsBlank(char c) {
    // Without the cast, where char is signed, the accented letters of 1252 would be negative and
    // count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

bool ParseFloat(const AnsiString& text, double& value) {
    const AnsiString t = Trim(text);
    std::size_t i = 0;
    std::string c;  // the number in the C locale's notation, for from_chars
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        // from_chars accepts a leading minus but no plus, so the plus is dropped here; in the
        // exponent it takes both.
        if (t[i] == '-') c += '-';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++mantissaDigits) c += t[i];
    if (i < t.size() && t[i] == DecimalSeparator) {
        c += '.';
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++mantissaDigits) c += t[i];
    }
    // Rejects a lone sign or separator, and guarantees that c is not empty when its last character
    // is read below.
    if (mantissaDigits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
        std::size_t expDigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++expDigits) c += t[i];
        if (expDigits == 0) return false;
    }
    if (i != t.size()) return false;
    if (c.back() == '.') c.pop_back();
    double result = 0;
    const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), result);
    // A number beyond the range of a double is reported through ec and fails like malformed text.
    if (ec != std::errc{} || end != c.data() + c.size()) return false;
    value = result;
    return true;
}

bool ParseInt(const AnsiString& text, std::int64_t& value) {
    const AnsiString t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    // The sign comes before the prefix: "-$1F" is -31.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or a prefix with nothing after it is no number.
    if (i >= t.size()) return false;
    // Accumulated as a negative number so that the most negative value fits.
    std::int64_t result = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; i < t.size(); ++i) {
        int digit;
        const char ch = t[i];
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return false;
        // Tested before multiplying, since signed overflow is undefined. In base 10, with
        // -922337203685477580 so far, a digit 8 still fits and gives exactly kMin, while a 9 is
        // refused.
        if (result < (kMin + digit) / base) return false;
        result = result * base - digit;
    }
    if (!negative) {
        // kMin has no positive counterpart, so negating it would overflow.
        if (result == kMin) return false;
        result = -result;
    }
    value = result;
    return true;
}

}  // namespace

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    // NaN and the infinities must leave before ToDecimal, which reads only finite values.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, 15);
    digits = std::clamp(digits, 0, 18);
    // The first rounding, shared by every format.
    const Decimal d = ToDecimal(value, precision);
    switch (format) {
        case ffGeneral:
            return General(d, precision, std::clamp(digits, 0, 4));
        case ffExponent:
            return Exponent(d, digits);
        case ffFixed:
        case ffNumber:
            // point counts the integer digits: 1e15 has 16, one more than precision 15 can supply,
            // and becomes "1E15".
            if (d.point > precision) return General(d, precision, 0);
            return Fixed(d, digits, format == ffNumber);
    }
    return General(d, precision, 0);
}

AnsiString FloatToStr(double value) {
    return FloatToStrF(value, ffGeneral, 15, 0);
}

double StrToFloat(const AnsiString& text) {
    double value = 0;
    if (!ParseFloat(text, value))
        throw EConvertError(FormatText(rtl::texts::NotAFloat, {QuotedSlice(text)}));
    return value;
}

bool TryStrToFloat(const AnsiString& text, double& value) {
    return ParseFloat(text, value);
}

AnsiString IntToStr(std::int64_t value) {
    return std::to_string(value);
}

AnsiString IntToHex(std::uint64_t value, int digits) {
    char buffer[32];
    // The width is only a minimum, so a longer value is never cut; 16 digits at most fit the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%0*llX", std::clamp(digits, 0, 16),
                  static_cast<unsigned long long>(value));
    return buffer;
}

std::int64_t StrToInt(const AnsiString& text) {
    std::int64_t value = 0;
    if (!ParseInt(text, value))
        throw EConvertError(FormatText(rtl::texts::NotAnInteger, {QuotedSlice(text)}));
    return value;
}

bool TryStrToInt(const AnsiString& text, std::int64_t& value) {
    return ParseInt(text, value);
}

AnsiString Trim(const AnsiString& text) {
    // Text made only of blanks moves begin up to end, and the result is empty.
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

AnsiString Copy(const AnsiString& text, int index, int count) {
    if (count <= 0) return {};
    // A start before the text moves to 1 without shortening count: Copy("ABC", -1, 2) is "AB".
    if (index < 1) index = 1;
    const std::size_t start = static_cast<std::size_t>(index - 1);
    if (start >= text.size()) return {};
    return text.substr(start, static_cast<std::size_t>(count));
}

AnsiString UpperCase(const AnsiString& text) {
    AnsiString out = text;
    // Accented letters stay as they are: "ação" becomes "AçãO".
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ReplaceArguments(std::string_view pattern, std::initializer_list<std::string> args,
                             TMissingArgument missing) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // One digit only is read, so "%10" is the first argument followed by "0"; "%0" and a lone
        // "%" pass through as text.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < args.size()) {
                out += *(args.begin() + index);
            } else if (missing == TMissingArgument::Keep) {
                out.append(pattern, i, 2);
            }
            // Steps over the digit too, whether the argument was inserted, kept as a gap or
            // dropped.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

AnsiString FormatText(std::string_view utf8Template, std::initializer_list<AnsiString> args) {
    return ReplaceArguments(Utf8ToAnsi(utf8Template), args);
}

std::string FormatUtf8(std::string_view utf8Template, std::initializer_list<std::string> args) {
    return ReplaceArguments(utf8Template, args, TMissingArgument::Keep);
}
