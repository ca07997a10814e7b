// The main of every test program that has none of its own: GoogleTest with a watchdog on each
// test, on Windows on a desktop of its own.
#include <gtest/gtest.h>

#include "tests/support/TestDesktop.h"
#include "tests/support/TestWatchdog.h"

int main(int argc, char** argv) {
    FailOnCrash();
    UseDesktopOfItsOwn();
    testing::InitGoogleTest(&argc, argv);
    TestWatchdog::Install();
    return RUN_ALL_TESTS();
}
