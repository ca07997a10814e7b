// The main of the Linux programs that drive a Windows build's programs under wine: GoogleTest's
// options, then the Windows build's bin and the prefix of its run (tests/e2e/WineSession.h), as
// the Windows build's ctest gives them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/WineSession.h"
#include "tests/support/TestWatchdog.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s [GoogleTest options] WINDOWS_BIN WINEPREFIX\n", argv[0]);
        return 2;
    }
    const std::string bin = std::filesystem::absolute(argv[1]).lexically_normal().string();
    const std::string prefix = std::filesystem::absolute(argv[2]).lexically_normal().string();
    if (!std::filesystem::is_regular_file(bin + "/pos-host.exe")) {
        std::fprintf(stderr, "%s: no pos-host.exe in %s\n", argv[0], bin.c_str());
        return 2;
    }
    if (!std::filesystem::is_regular_file(prefix + "/.cotacoes-ready")) {
        std::fprintf(stderr, "%s: the prefix %s is not set up (scripts/wine-prefix.sh start)\n",
                     argv[0], prefix.c_str());
        return 2;
    }
    e2e::SetWineTarget({bin, prefix});
    TestWatchdog::Install();
    return RUN_ALL_TESTS();
}
