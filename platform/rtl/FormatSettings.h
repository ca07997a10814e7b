#pragma once
// The process's number and date settings, as the platform keeps them: read from the process
// locale when the runtime starts, settable by a program at any time. Readers look them up
// afresh at every use, so a change takes effect at once.
#include "platform/rtl/AnsiString.h"

extern char DecimalSeparator;
extern char ThousandSeparator;
extern char DateSeparator;
extern AnsiString ShortDateFormat;  // the platform's letters: "dd/mm/yyyy", "M/d/yyyy"

// Reads the settings of a locale through glibc (newlocale, nl_langinfo_l) and converts its date
// format to the platform's letters. An empty name is the environment's locale (LC_ALL, LC_NUMERIC,
// LC_TIME, LANG). Throws EConvertError naming a locale that is not installed.
void LoadFormatSettings(const char* localeName);
