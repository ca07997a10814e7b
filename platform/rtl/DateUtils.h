#pragma once
// TDateTime counts days since 1899-12-30; the fraction is the time of day.
#include "platform/rtl/AnsiString.h"

using TDateTime = double;

TDateTime Now();
TDateTime Date();                // today at midnight
TDateTime DateOf(TDateTime dt);  // the day alone
TDateTime EncodeDate(int year, int month, int day);  // EConvertError for an impossible date
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
// With ShortDateFormat and DateSeparator.
AnsiString DateToStr(TDateTime dt);
// The platform's format letters: d dd m mm yy yyyy h hh n nn s ss, "/" is DateSeparator.
AnsiString FormatDateTime(const AnsiString& format, TDateTime dt);
