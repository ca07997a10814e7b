#pragma once
// The process's number and date settings, kept as process-wide variables: read from the process
// locale when the runtime starts, settable by a program at any time. Readers look them up
// afresh at every use, so a change takes effect at once.
#include "platform/rtl/AnsiString.h"

extern char DecimalSeparator;
extern char ThousandSeparator;
extern char DateSeparator;
extern AnsiString ShortDateFormat;  // the platform's letters: "dd/mm/yyyy", "M/d/yyyy"
extern char TimeSeparator;
// Names for FormatDateTime's mmm, mmmm, ddd and dddd; days start on Sunday.
extern AnsiString ShortMonthNames[12];
extern AnsiString LongMonthNames[12];
extern AnsiString ShortDayNames[7];
extern AnsiString LongDayNames[7];

// Reads the settings of a locale through glibc (newlocale, nl_langinfo_l) and converts its date
// format to the platform's letters. An empty name is the environment's locale (LC_ALL, LC_NUMERIC,
// LC_TIME, LANG). Throws EConvertError naming a locale that is not installed, and then changes
// nothing. When the runtime starts it loads the environment's locale, and "C" if that one is not
// installed. A locale without a thousands separator gets ',' (or '.' when its decimal separator
// is ','), so the two never coincide; a separator or name that 1252 cannot hold keeps the C value.
// ShortDateFormat is the locale's D_FMT in the platform's letters, its first separator written
// as "/" and stored in DateSeparator: pt_BR's "%d/%m/%Y" gives "dd/mm/yyyy" with '/'.
// On Windows the same comes from GetLocaleInfoEx. The name may be Windows' own ("pt-BR") or the
// POSIX form ("pt_BR.UTF-8" is read as "pt-BR"); "C" is the invariant locale, whose short date
// is "mm/dd/yyyy"; an empty name is the user's locale, which is also what the runtime starts with.
void LoadFormatSettings(const char* localeName);
