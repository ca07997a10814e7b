#pragma once
// Number and text conversion with the current FormatSettings.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rtl/AnsiString.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// ffFixed: the value is first rounded to `precision` significant digits (at most 15), then to
// `digits` decimals with halves away from zero, on the decimal text (never on the binary value),
// and shown with DecimalSeparator and no thousands separator. 1234567.8915 with (15, 3) gives
// "1234567,892" under ",".
//
// A value whose integer part needs more than `precision` digits is shown as ffGeneral shows it
// ("1E15" for 1e15 with precision 15) rather than with invented zeros. A value that rounds to
// zero shows no sign ("0,000" for -0.0001). Infinities and NaN are "INF", "-INF" and "NAN".
// ffGeneral: at most `precision` significant digits, no trailing zeros, scientific ("1,5E20",
// "1E-7") when the exponent reaches `precision` or the value is below 0.00001; `digits` is the
// least number of exponent digits. ffExponent: "d,dddE+dd" with `precision` digits and at least
// `digits` (0 to 4) exponent digits. ffNumber: ffFixed with ThousandSeparator between groups.
// `precision` is brought into 1..15 and `digits` into 0..18.
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// ffGeneral with 15 digits.
AnsiString FloatToStr(double value);

// Reads a decimal number written with DecimalSeparator; a text that ends with the separator
// reads as the digits before it ("12," is 12), one that starts with it as a fraction (",5" is
// 0.5). Blanks (codes 0 to 32) around the number are ignored; a sign may lead and an exponent
// ("1,5E3") may follow; thousands separators are not accepted. Throws EConvertError quoting the
// text otherwise, and for a value outside the range of a double.
double StrToFloat(const AnsiString& text);
bool TryStrToFloat(const AnsiString& text, double& value);

AnsiString IntToStr(std::int64_t value);
// Upper-case hexadecimal with at least `digits` digits: IntToHex(10, 2) is "0A".
AnsiString IntToHex(std::uint64_t value, int digits);
// Decimal, or hexadecimal after "$" or "0x"; blanks around it are ignored.
std::int64_t StrToInt(const AnsiString& text);  // EConvertError quoting the text
bool TryStrToInt(const AnsiString& text, std::int64_t& value);

// Removes every leading and trailing character of code 0 to 32.
AnsiString Trim(const AnsiString& text);
// `count` characters from the 1-based `index`; out-of-range parts give what exists.
AnsiString Copy(const AnsiString& text, int index, int count);
AnsiString UpperCase(const AnsiString& text);  // ASCII letters only

// What ReplaceArguments does with a "%n" that has no argument: a message that lost a detail
// reads better than one showing a stray "%3", but a terminal line may rather show the gap.
enum class TMissingArgument { Drop, Keep };

// `pattern` with "%1" to "%9" replaced by the arguments, in one pass: a "%1" inside an argument
// stays as it is. No conversion happens, so pattern and arguments must share one code page.
std::string ReplaceArguments(std::string_view pattern, std::initializer_list<std::string> args,
                             TMissingArgument missing = TMissingArgument::Drop);
// An operator's text: the UTF-8 template converted to 1252 (EConvertError if it cannot be),
// then its "%1".."%9" replaced by the arguments, which are 1252 already and go in as they are.
AnsiString FormatText(std::string_view utf8Template, std::initializer_list<AnsiString> args = {});
// A text for a terminal: template and arguments both UTF-8, nothing converted. A "%n" without an
// argument stays, so that a line on the terminal shows the gap rather than hiding it.
std::string FormatUtf8(std::string_view utf8Template, std::initializer_list<std::string> args = {});
