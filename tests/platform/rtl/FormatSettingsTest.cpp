#include "platform/rtl/FormatSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/EConvertError.h"
#include "tests/platform/rtl/BuiltFiles.h"
#include "tests/support/FormatSettingsGuard.h"

using ::testing::HasSubstr;

namespace {

class FormatSettings : public ::testing::Test {
private:
    FormatSettingsGuard m_settings;
};

TEST_F(FormatSettings, BrazilianPortuguese) {
    LoadFormatSettings("pt_BR.UTF-8");
    EXPECT_EQ(DecimalSeparator, ',');
    EXPECT_EQ(ThousandSeparator, '.');
    EXPECT_EQ(DateSeparator, '/');
    EXPECT_EQ(ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(TimeSeparator, ':');
    EXPECT_EQ(LongMonthNames[2], "mar\xE7o");  // names arrive in 1252
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 17)), "17/12/2024");
}

TEST_F(FormatSettings, TheCLocale) {
    LoadFormatSettings("pt_BR.UTF-8");
    LoadFormatSettings("C");
    EXPECT_EQ(DecimalSeparator, '.');
    EXPECT_EQ(ThousandSeparator, ',');  // C has none; one that differs from the decimal one
    EXPECT_EQ(DateSeparator, '/');
    EXPECT_EQ(LongMonthNames[2], "March");
#ifdef _WIN32
    // Windows' invariant locale writes the century.
    EXPECT_EQ(ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 17)), "12/17/2024");
#else
    EXPECT_EQ(ShortDateFormat, "mm/dd/yy");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 17)), "12/17/24");
#endif
}

TEST_F(FormatSettings, ALocaleThatIsNotInstalledIsAnErrorAndChangesNothing) {
    LoadFormatSettings("pt_BR.UTF-8");
    try {
        LoadFormatSettings("xx_YY.UTF-8");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("'xx_YY.UTF-8'"));
    }
    EXPECT_EQ(DecimalSeparator, ',');
    EXPECT_EQ(ShortDateFormat, "dd/mm/yyyy");
}

#ifdef _WIN32
// Windows' own locale names, and their date pictures in the platform's letters; the days count
// from Monday on Windows, from Sunday here. The picture is the system's (wine's differ from
// Windows' for some locales), each known one with its conversion.
TEST_F(FormatSettings, WindowsLocaleNamesAndDatePictures) {
    struct Picture {
        const char* windows;
        char separator;
        const char* platform;
    };
    const Picture pictures[] = {
        {"dd/MM/yyyy", '/', "dd/mm/yyyy"}, {"dd.MM.yyyy", '.', "dd/mm/yyyy"},
        {"d.M.yyyy", '.', "d/m/yyyy"},     {"M/d/yyyy", '/', "m/d/yyyy"},
        {"yyyy/MM/dd", '/', "yyyy/mm/dd"}, {"yyyy/M/d", '/', "yyyy/m/d"},
        {"yyyy-MM-dd", '-', "yyyy/mm/dd"}, {"dd-MMM-yy", '-', "dd/mmm/yy"},
    };
    struct Case {
        const wchar_t* locale;
        char decimal, thousand;
        const char* sunday;  // nullptr: a name that 1252 cannot hold keeps the one before
    };
    const Case cases[] = {
        {L"pt-BR", ',', '.', "domingo"},
        {L"de-DE", ',', '.', "Sonntag"},
        {L"en-US", '.', ',', "Sunday"},
        {L"ja-JP", '.', ',', nullptr},
    };
    for (const Case& c : cases) {
        const std::string name(c.locale, c.locale + wcslen(c.locale));
        wchar_t picture[80] = {};
        ASSERT_GT(GetLocaleInfoEx(c.locale, LOCALE_SSHORTDATE, picture, 80), 0) << name;
        const std::string windows(picture, picture + wcslen(picture));
        const Picture* known = nullptr;
        for (const Picture& p : pictures)
            if (windows == p.windows) known = &p;
        ASSERT_NE(known, nullptr) << name << " has the picture " << windows;
        LoadFormatSettings("C");
        LoadFormatSettings(name.c_str());
        EXPECT_EQ(DecimalSeparator, c.decimal) << name;
        EXPECT_EQ(ThousandSeparator, c.thousand) << name;
        EXPECT_EQ(DateSeparator, known->separator) << name;
        EXPECT_EQ(ShortDateFormat, known->platform) << name;
        EXPECT_EQ(LongDayNames[0], c.sunday != nullptr ? c.sunday : "Sunday") << name;
        EXPECT_EQ(LongDayNames[1], c.sunday != nullptr ? LongDayNames[1] : "Monday") << name;
    }
    LoadFormatSettings("pt-BR");
    EXPECT_EQ(FormatDateTime("dddd", EncodeDate(2024, 12, 16)), "segunda-feira");  // a Monday
}
#endif

// On Windows the settings a fresh process reads are the user's locale, which wine takes from the
// environment of a program started from outside (a child of a Windows program keeps its
// parent's): those cases are ctest tests of the probe, each under an environment of its own
// (CMakeLists.txt).
#ifndef _WIN32
// The settings that a fresh process reads when the runtime starts, under a given environment.
std::string StartupSettings(const std::string& environment) {
    const std::string command = "env -i " + environment + " " + RTL_TEST_PROBE;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "popen failed";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = pclose(pipe);
    return status == 0 ? out : "exit " + std::to_string(status) + ": " + out;
}

TEST(FormatSettingsAtStartup, ComeFromTheEnvironmentsLocale) {
    struct Case {
        const char* environment;
        const char* expected;  // decimal, thousands, date separator, short date format
    };
    const Case cases[] = {
        {"LC_ALL=pt_BR.UTF-8", ",\n.\n/\ndd/mm/yyyy\n"},
        {"LANG=pt_BR.UTF-8", ",\n.\n/\ndd/mm/yyyy\n"},
        {"LANG=C LC_NUMERIC=pt_BR.UTF-8", ",\n.\n/\nmm/dd/yy\n"},
        {"LC_ALL=C", ".\n,\n/\nmm/dd/yy\n"},
        {"", ".\n,\n/\nmm/dd/yy\n"},
        // A locale that is not installed must not stop the program: it runs under C.
        {"LC_ALL=xx_YY.UTF-8", ".\n,\n/\nmm/dd/yy\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupSettings(c.environment), c.expected) << c.environment;
}
#endif

}  // namespace
