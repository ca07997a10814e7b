// The main of every test program that has none of its own: GoogleTest with a watchdog on each
// test.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/winapi/Win32Headers.h"
#endif

#include "tests/support/TestWatchdog.h"

#ifdef _WIN32

namespace {

// Windows: the program's windows on a desktop of its own. The test programs run side by side,
// and on one desktop a window shown by one of them takes the foreground, and with it the active
// window and the keyboard, from the others. Done before the first window: a thread that has one
// cannot change its desktop.
void UseDesktopOfItsOwn() {
    const std::string name = "cotacoes-tests-" + std::to_string(GetCurrentProcessId());
    const HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!desktop || !SetThreadDesktop(desktop)) {
        std::fprintf(stderr, "tests: no desktop of their own (%s): error %lu\n", name.c_str(),
                     GetLastError());
        std::exit(1);
    }
    // Kept until the process ends, with the windows on it.
}

}  // namespace

#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    UseDesktopOfItsOwn();
#endif
    testing::InitGoogleTest(&argc, argv);
    TestWatchdog::Install();
    return RUN_ALL_TESTS();
}
