// The main of every test program that has none of its own: GoogleTest with a watchdog on each
// test.
#include <gtest/gtest.h>

#include "tests/support/TestWatchdog.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestWatchdog::Install();
    return RUN_ALL_TESTS();
}
