// The main of the Linux programs that drive a Windows build's programs under wine: GoogleTest's
// options, then the Windows build's bin and the prefix of its run (tests/e2e/WineSession.h), as
// the Windows build's ctest gives them.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/WineSession.h"
#include "tests/support/TestWatchdog.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s [GoogleTest options] WINDOWS_BIN WINEPREFIX\n", argv[0]);
        return 2;
    }
    e2e::SetWineTarget({argv[1], argv[2]});
    TestWatchdog::Install();
    return RUN_ALL_TESTS();
}
