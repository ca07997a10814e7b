#pragma once
// What pos-host asks of the operating system itself, one variant per platform
// (HostProcessPosix.cpp, HostProcessWin32.cpp). Texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace poshost {

#ifdef _WIN32
inline constexpr const char* ModuleFileName = "OutrasMoedas.dll";
// The windows are the system's own: there is no display to choose.
inline constexpr bool HasDisplayChoice = false;
#else
inline constexpr const char* ModuleFileName = "libOutrasMoedas.so";
inline constexpr bool HasDisplayChoice = true;
#endif

// Before anything else runs. A reader of standard output that has gone must not end the
// process before it can say whether the rates were saved: the write fails instead, and
// WriteStdout reports it (on Linux SIGPIPE is ignored; Windows has no such signal). On Windows the
// program's start-up has done the rest already (platform/rtl/Utf8Main.h): no system dialog
// waits for a click that a scripted run never gives, and Ctrl+C ends the process as SIGINT does.
void PrepareHostProcess();

// Writes all of `text` on standard output, unbuffered; the system's reason when it cannot (a
// full disk, a reader that has gone).
std::optional<std::string> WriteStdout(std::string_view text);

// Writes `line` on standard error at once, without the C library's buffers or locks: the guard's
// thread calls it while the UI thread may hold them.
void WriteStderrNow(std::string_view line);

// Ends the process with `status` at once: no destructor, no handler of a library runs, since the
// UI thread is inside the module and nothing can safely be unwound or torn down under it.
[[noreturn]] void EndProcessNow(int status);

// What ends the process when its display goes away under it (Linux): `status` is called at
// that moment, may write its own lines, and returns the exit status. Windows has no display
// connection to lose.
void OnDisplayLost(int (*status)());

// The executable's folder as the system spells it, for a message that 1252 cannot carry.
std::string ProgramFolderUtf8();

}  // namespace poshost
