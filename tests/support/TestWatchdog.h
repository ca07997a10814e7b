#pragma once
// Every test runs under a watchdog named after it: a test whose event loop never ends aborts the
// process with its own name on stderr instead of hanging the suite until CTest's time limit. The
// tests' main (TestMain.cpp) installs it; a program with a main of its own calls Install() after
// InitGoogleTest.
//
// A test that is slow by design (a soak of a thousand captures) asks for more time at its start:
//
//   TEST(Soak, AThousandCaptures) {
//       TestWatchdog::Allow(400);
//       ...
//   }
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Watchdog.h"

class TestWatchdog : public testing::EmptyTestEventListener {
public:
    // Long enough for any test of this project under the sanitizers, including the whole-process
    // ones that wait up to a minute for one child.
    static constexpr int DefaultSeconds = 120;

    static void Install(int seconds = DefaultSeconds);
    // The running test may take `seconds` from now on, in place of what was left of its time.
    static void Allow(int seconds);

private:
    explicit TestWatchdog(int seconds) : m_seconds(seconds) {}
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;
    void arm(int seconds);

    static TestWatchdog* s_installed;
    int m_seconds;
    std::unique_ptr<Watchdog> m_watchdog;
};
