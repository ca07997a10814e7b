#pragma once
// The process's number and date settings, all of them, saved when made and put back when
// destroyed: a test that sets a separator, a format or a month's name, or loads a locale, leaves
// the next test the settings it found. A fixture holds one as a member.
//
//   class Numbers : public testing::Test {
//       FormatSettingsGuard m_settings;
//   };
#include <algorithm>
#include <iterator>

#include "platform/rtl/FormatSettings.h"

class FormatSettingsGuard {
public:
    FormatSettingsGuard() {
        std::copy(std::begin(ShortMonthNames), std::end(ShortMonthNames), m_shortMonths);
        std::copy(std::begin(LongMonthNames), std::end(LongMonthNames), m_longMonths);
        std::copy(std::begin(ShortDayNames), std::end(ShortDayNames), m_shortDays);
        std::copy(std::begin(LongDayNames), std::end(LongDayNames), m_longDays);
    }
    ~FormatSettingsGuard() {
        DecimalSeparator = m_decimal;
        ThousandSeparator = m_thousand;
        DateSeparator = m_date;
        TimeSeparator = m_time;
        ShortDateFormat = m_shortDate;
        std::copy(std::begin(m_shortMonths), std::end(m_shortMonths), ShortMonthNames);
        std::copy(std::begin(m_longMonths), std::end(m_longMonths), LongMonthNames);
        std::copy(std::begin(m_shortDays), std::end(m_shortDays), ShortDayNames);
        std::copy(std::begin(m_longDays), std::end(m_longDays), LongDayNames);
    }
    FormatSettingsGuard(const FormatSettingsGuard&) = delete;
    FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

private:
    char m_decimal = DecimalSeparator;
    char m_thousand = ThousandSeparator;
    char m_date = DateSeparator;
    char m_time = TimeSeparator;
    AnsiString m_shortDate = ShortDateFormat;
    AnsiString m_shortMonths[12], m_longMonths[12], m_shortDays[7], m_longDays[7];
};
