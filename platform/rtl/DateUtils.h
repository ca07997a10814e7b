#pragma once
// TDateTime counts days since 1899-12-30; the fraction is the time of day. Before that day the
// count is negative and the fraction still adds time: -1.25 is
// 1899-12-29 06:00, so the day of a value is its integer part truncated towards zero. Dates
// follow the Gregorian calendar back to year 1 (proleptic), years 1 to 9999.
#include "platform/rtl/AnsiString.h"

using TDateTime = double;

TDateTime Now();
TDateTime Date();                                    // today at midnight
TDateTime DateOf(TDateTime dt);                      // the day alone
TDateTime EncodeDate(int year, int month, int day);  // EConvertError for an impossible date
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
TDateTime EncodeTime(int hour, int minute, int second,
                     int millisecond);  // EConvertError when out of range
void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& millisecond);
// With ShortDateFormat and DateSeparator.
AnsiString DateToStr(TDateTime dt);
// The platform's format letters: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz,
// "/" is DateSeparator, ":" is TimeSeparator, text in '...' or "..." is copied; m or mm right
// after h or hh is the minute. Any other character is copied.
AnsiString FormatDateTime(const AnsiString& format, TDateTime dt);
