// The watchdog every test runs under: a test that never ends aborts the process, named; a test
// that ends takes its watchdog with it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/TestWatchdog.h"

TEST(TestWatchdogDeathTest, AStuckTestAbortsNamingItself) {
    // The child runs this test again from main, listener and all (a forked child would have no
    // watchdog thread to re-arm).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TestWatchdog::Allow(1);
            std::this_thread::sleep_for(std::chrono::seconds(30));
        },
        "watchdog: TestWatchdogDeathTest\\.AStuckTestAbortsNamingItself still running after 1 s");
}

// GoogleTest runs the tests of a file in order: the second outlives the first one's second.
TEST(TestWatchdog, AShortAllowanceEndsWithItsTest) {
    TestWatchdog::Allow(1);
}

TEST(TestWatchdog, TheNextTestIsNotHeldToIt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}
