// What the tests' wine prefix does for every program run in it (scripts/wine-prefix.sh).
#include <gtest/gtest.h>

#include "tests/e2e/WineSession.h"

using namespace e2e;

// Left to wine's own debugger, a crash would print a report and end its program with status 0;
// every driver of pos-host.exe or cdstool.exe would take it for success. A program that crashes
// on purpose: it got as far as the crash, and its end says so.
TEST(WinePrefix, ACrashEndsItsProgramWithAFailingStatusAndALineOnStderr) {
    if (const std::string missing = WineSession::Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const WineSession wine(WineTarget().prefix);
    const ChildResult r = wine.runProgram(WineTarget().bin + "/crash_on_purpose.exe", {});
    ASSERT_FALSE(r.timedOut) << r.describe();
    EXPECT_NE(r.out.find("crashing on purpose"), std::string::npos) << r.describe();
    EXPECT_NE(r.exitStatus, 0) << r.describe();
    EXPECT_NE(r.err.find("crashed: an unhandled exception ended it"), std::string::npos)
        << r.describe();
}
