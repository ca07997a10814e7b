#pragma once
// A locale's number and date settings as the system defines them, read for LoadFormatSettings
// (FormatSettings.cpp, which settles what to do with a missing or unusable one). One
// implementation per system: LocaleSourcePosix.cpp over glibc (newlocale, nl_langinfo_l, iconv),
// LocaleSourceWin32.cpp over GetLocaleInfoEx. Every text comes as 1252, and as nothing where the
// locale lacks it or 1252 cannot hold it.
#include <memory>
#include <optional>

#include "platform/rtl/AnsiString.h"

namespace rtl::detail {

class LocaleSource {
public:
    // The locale's short date in the platform's letters, and its separator (see
    // DateFormatWriter).
    struct ShortDate {
        AnsiString format;
        char separator = '/';
    };

    // "" is the environment's locale on POSIX, the user's own (with the user's changes) on
    // Windows. Throws EConvertError naming a locale that is not installed.
    explicit LocaleSource(const char* name);
    ~LocaleSource();
    LocaleSource(const LocaleSource&) = delete;
    LocaleSource& operator=(const LocaleSource&) = delete;

    std::optional<AnsiString> DecimalSeparator() const;
    std::optional<AnsiString> ThousandSeparator() const;
    std::optional<ShortDate> ShortDateFormat() const;
    // The character between the hours and the minutes of the locale's time format.
    std::optional<char> TimeSeparator() const;
    // month from 0 (January); day from 0 (Sunday), whatever day the system counts from.
    std::optional<AnsiString> MonthName(int month, bool abbreviated) const;
    std::optional<AnsiString> DayName(int day, bool abbreviated) const;

private:
    struct System;  // the system's own handle on the locale
    std::unique_ptr<System> m_system;
};

}  // namespace rtl::detail
