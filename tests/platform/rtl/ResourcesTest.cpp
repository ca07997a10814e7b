/*
 * Checks how resources are found by module handle, type and name, and how the version text held in
 * a VERSION resource is parsed. Some tests read what is registered under the running program's own
 * handle. Others register small tables under the address of a local object, so they decide exactly
 * what that handle holds, and unregister them before the object goes out of scope.
 */
#include "platform/rtl/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EResNotFound.h"
#include "platform/rtl/VersionInfo.h"
#include "tests/platform/rtl/BuiltFiles.h"

using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

std::string Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(Resources, EmbeddedInTheProgramAndFoundByHandle) {
    EXPECT_EQ(Text(LoadResource(MainInstance(), "TEXT", "HELLO")), "hello, resources");
    EXPECT_EQ(Text(LoadResource(MainInstance(), "text", "Hello")),
              "hello, resources");  // case does not matter
    // An empty resource is found with size 0, which is not the same as a missing one.
    EXPECT_EQ(LoadResource(MainInstance(), "RCDATA", "EMPTY").size(), 0u);
    EXPECT_EQ(Text(LoadResource(MainInstance(), "TEXT", "GENERATED")), "made at build time");
    EXPECT_TRUE(HasResource(MainInstance(), "RCDATA", "EMPTY"));
    EXPECT_FALSE(HasResource(MainInstance(), "RCDATA", "HELLO"));  // the type is part of the key
}

TEST(Resources, AMissingResourceNamesTypeNameAndFile) {
    try {
        LoadResource(MainInstance(), "AVI", "SHOWAVI");
        ADD_FAILURE() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_THAT(e.Message(),
                    AllOf(HasSubstr("AVI"), HasSubstr("\"SHOWAVI\""), HasSubstr(RTL_TEST_EXE)));
    }
}

// Registrations under a handle that is no module: enough for the list's own rules.
struct FakeModule {
    // Exists only to be pointed at: live objects have distinct addresses, so no other live
    // FakeModule shares the handle.
    char byte = 0;
    HMODULE handle() { return reinterpret_cast<HMODULE>(&byte); }
};

const std::uint8_t kOne[] = {'1'};
const std::uint8_t kTwo[] = {'2'};

TEST(Resources, UnregisteringRemovesTheLatestBlockOfTheModule) {
    FakeModule fake;
    const TResourceEntry first[] = {{"T", "X", kOne, 1}};
    // X is repeated with other data so that the result shows which block answered.
    const TResourceEntry second[] = {{"T", "Y", kTwo, 1}, {"T", "X", kTwo, 1}};
    RegisterResources(fake.handle(), first, 1);
    RegisterResources(fake.handle(), second, 2);
    EXPECT_EQ(Text(LoadResource(fake.handle(), "T", "X")), "1");  // the earlier registration wins
    EXPECT_EQ(Text(LoadResource(fake.handle(), "T", "Y")), "2");
    // One call drops the whole second block: Y goes, while X is still served by the first.
    UnregisterResources(fake.handle());
    EXPECT_FALSE(HasResource(fake.handle(), "T", "Y"));
    EXPECT_TRUE(HasResource(fake.handle(), "T", "X"));
    UnregisterResources(fake.handle());
    EXPECT_FALSE(HasResource(fake.handle(), "T", "X"));
    EXPECT_FALSE(HasResource(MainInstance(), "T", "X"));
}

TEST(VersionInfo, MalformedTextsAreErrorsNamingTheLine) {
    struct Case {
        const char* text;
        const char* line;
        const char* what;
    };
    const Case cases[] = {
        {"FileVersion=6.25.11\n", "linha 1", "6.25.11"},
        {"# comment\nFileVersion=6.x.11.0\n", "linha 2", "6.x.11.0"},
        {"FileVersion=6.25.11.0.1\n", "linha 1", "6.25.11.0.1"},
        {"FileVersion=6.25.11.70000\n", "linha 1", "70000"},
        {"FileVersion=\n", "linha 1", "FileVersion"},
        {"CompanyName Loja\n", "linha 1", "CompanyName Loja"},
        {"=x\n", "linha 1", "=x"},
        {"Language=pt-BR\n\nLanguage=en\n", "linha 3", "Language"},
        {"CodePage=cp1252\n", "linha 1", "cp1252"},
        {"ProductName=\xFF\n", "linha 1", "0xFF"},
    };
    for (const Case& c : cases) {
        FakeModule fake;
        // The entry points into this string, so it must live until the module is unregistered.
        const std::string text(c.text);
        const TResourceEntry entry[] = {
            {"VERSION", "1", reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}};
        RegisterResources(fake.handle(), entry, 1);
        try {
            ReadVersionInfo(fake.handle());
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EConvertError& e) {
            EXPECT_THAT(e.Message(), AllOf(HasSubstr(c.line), HasSubstr(c.what))) << c.text;
        }
        // The next fake may get the same address, and the earlier registration wins, so an entry
        // left here would answer in place of the next case's text.
        UnregisterResources(fake.handle());
    }
}

TEST(VersionInfo, AModuleWithoutOne) {
    EXPECT_THROW(ReadVersionInfo(MainInstance()), EResNotFound);
}

}  // namespace
