#include "platform/rtl/FormatSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/EConvertError.h"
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
    EXPECT_EQ(ShortDateFormat, "mm/dd/yy");
    EXPECT_EQ(LongMonthNames[2], "March");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 17)), "12/17/24");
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

}  // namespace
