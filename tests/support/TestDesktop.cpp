/*
 * On Windows, moves the calling thread to a desktop named after the process and turns an unhandled
 * exception into a line on stderr and a failing exit code. On other platforms both functions do
 * nothing.
 */
#include "tests/support/TestDesktop.h"

#ifdef _WIN32

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/winapi/Win32Headers.h"

void UseDesktopOfItsOwn() {
    const std::string name = "cotacoes-tests-" + std::to_string(GetCurrentProcessId());
    const HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    // SetThreadDesktop fails once the thread has windows or hooks, so this must run before either
    // exists.
    if (!desktop || !SetThreadDesktop(desktop)) {
        std::fprintf(stderr, "tests: no desktop of their own (%s): error %lu\n", name.c_str(),
                     GetLastError());
        std::exit(1);
    }
    // Kept until the process ends, with the windows on it.
}

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "tests: unhandled exception %08lx at %p\n",
                 info->ExceptionRecord->ExceptionCode, info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    // Ends the process at once with code 3, without running destructors or exit handlers in a
    // broken state.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void FailOnCrash() {
    SetUnhandledExceptionFilter(&ReportCrash);
}

#else

void UseDesktopOfItsOwn() {}
void FailOnCrash() {}

#endif
