#include "tests/support/TestWatchdog.h"

#include <stdexcept>
#include <string>

TestWatchdog* TestWatchdog::s_installed = nullptr;

void TestWatchdog::Install(int seconds) {
    if (s_installed) return;
    // GoogleTest owns the listeners it is given and frees them at exit.
    s_installed = new TestWatchdog(seconds);
    testing::UnitTest::GetInstance()->listeners().Append(s_installed);
}

void TestWatchdog::Allow(int seconds) {
    if (!s_installed)
        throw std::logic_error("TestWatchdog::Allow: no watchdog installed (see TestMain.cpp)");
    s_installed->arm(seconds);
}

void TestWatchdog::OnTestStart(const testing::TestInfo&) {
    arm(m_seconds);
}

void TestWatchdog::OnTestEnd(const testing::TestInfo&) {
    m_watchdog.reset();
}

void TestWatchdog::arm(int seconds) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("a test");
    m_watchdog.reset();  // the old one's thread ends before the new one starts
    m_watchdog = std::make_unique<Watchdog>(seconds, name);
}
