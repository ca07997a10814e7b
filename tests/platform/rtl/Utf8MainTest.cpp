// A program's entry on Windows: wide arguments reach the program as UTF-8, whatever the ANSI or
// console code page (a text outside it included), standard output and standard error are put in
// binary mode, so that an LF is written without a CR before it, and by the time the program runs
// no system dialog is left to wait for a click. (What the entry does with the console and the
// library search is shown on the programs themselves: tests/apps/windows.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/Utf8Main.h"

namespace {

std::vector<std::string> g_seen;
bool g_terminated = false;

int Record(int argc, char** argv) {
    g_seen.assign(argv, argv + argc);
    g_terminated = argv[argc] == nullptr;
    return 42;
}

TEST(Utf8Main, GivesTheArgumentsInUtf8AndTheProgramsStatus) {
    // Empty, ASCII, 1252, outside 1252, and a character beyond the BMP (a surrogate pair).
    std::vector<std::wstring> wide = {L"pos-host.exe", L"",          L"--packet", L"cotação €.json",
                                      L"caixa\u0416",  L"\U0001F600"};
    std::vector<wchar_t*> argv;
    for (std::wstring& w : wide) argv.push_back(w.data());
    argv.push_back(nullptr);

    EXPECT_EQ(RunUtf8Main(static_cast<int>(wide.size()), argv.data(), Record), 42);
    const std::vector<std::string> expected = {
        "pos-host.exe",  "",
        "--packet",      "cota\xC3\xA7\xC3\xA3o \xE2\x82\xAC.json",
        "caixa\xD0\x96", "\xF0\x9F\x98\x80"};
    EXPECT_EQ(g_seen, expected);
    EXPECT_TRUE(g_terminated);

    // _setmode answers with the mode it replaces.
    EXPECT_EQ(_setmode(_fileno(stdout), _O_BINARY), _O_BINARY);
    EXPECT_EQ(_setmode(_fileno(stderr), _O_BINARY), _O_BINARY);
}

TEST(Utf8Main, TheProgramRunsWithNoSystemDialogToWaitFor) {
    static UINT s_mode = 0;
    std::wstring name = L"cdstool.exe";
    wchar_t* argv[] = {name.data(), nullptr};
    const auto probe = [](int, char**) {
        s_mode = GetErrorMode();
        return 0;
    };
    EXPECT_EQ(RunUtf8Main(1, argv, probe), 0);
    // A drive without its medium, a file that cannot be opened, a crash.
    for (const UINT flag : {SEM_FAILCRITICALERRORS, SEM_NOOPENFILEERRORBOX, SEM_NOGPFAULTERRORBOX})
        EXPECT_NE(s_mode & flag, 0u) << std::hex << flag;
}

}  // namespace
