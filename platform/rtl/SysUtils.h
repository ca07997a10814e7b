#pragma once
// Number and text conversion with the current FormatSettings.
#include <cstdint>

#include "platform/rtl/AnsiString.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// ffFixed: the value is first rounded to `precision` significant digits (at most 15), then to
// `digits` decimals with halves away from zero, on the decimal text (never on the binary value),
// and shown with DecimalSeparator and no thousands separator. 1234567.8915 with (15, 3) gives
// "1234567,892" under ",".
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// Reads a decimal number written with DecimalSeparator; a text that ends with the separator
// reads as the digits before it ("12," is 12). Throws EConvertError quoting the text otherwise.
double StrToFloat(const AnsiString& text);
bool TryStrToFloat(const AnsiString& text, double& value);

AnsiString IntToStr(std::int64_t value);
std::int64_t StrToInt(const AnsiString& text);  // EConvertError quoting the text

// Removes every leading and trailing character of code 0 to 32.
AnsiString Trim(const AnsiString& text);
// `count` characters from the 1-based `index`; out-of-range parts give what exists.
AnsiString Copy(const AnsiString& text, int index, int count);
AnsiString UpperCase(const AnsiString& text);  // ASCII letters only
