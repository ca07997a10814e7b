// What the tests' wine prefix does for every program run in it (scripts/wine-prefix.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

// The process a test starts under wine is the program itself, so that a kill or a time limit aimed
// at it ends the program. Where wine32 lies beside wine64, the generic loader would run a 64-bit
// program through start.exe as a process of its own: a "killed" capture would go on and save.
TEST(WinePrefix, TheProcessATestStartsIsTheProgramItself) {
    if (const std::string missing = WineSession::Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const WineSession wine(WineTarget().prefix);
    RuntimeFolder folder{false, "", WineTarget().bin};
    Launch launch = wine.launch(folder, {"--headless", "--keys", "1", "--grace", "60"});
    ChildProcess child(launch.argv, launch.options);
    // What the process runs, once wine has set it up (its command line names the program).
    std::string program;
    for (int i = 0; i < 100 && program.find("pos-host.exe") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream cmdline("/proc/" + std::to_string(child.pid()) + "/cmdline");
        program.assign(std::istreambuf_iterator<char>(cmdline), {});
        program = program.substr(0, program.find('\0'));
    }
    EXPECT_NE(program.find("pos-host.exe"), std::string::npos) << program;
    EXPECT_EQ(program.find("start.exe"), std::string::npos) << program;
    wine.kill(child);
}
