#pragma once
// Internal to RelocatedMain.cpp: the few system calls of a relaunch, one file per system
// (RelocatedProcessPosix.cpp, RelocatedProcessWin32.cpp).
#include <filesystem>
#include <string>
#include <system_error>

namespace capturetest::relocated {

// The running program's own file, as the system names it.
std::filesystem::path SelfPath(std::error_code& ec);
// Whether a file of the build folder goes beside the relocated program: a library it loads
// (.so, .dll), and on Windows the window's faces (.ttf, .fon), which the UI library adds from
// its own folder.
bool GoesBeside(const std::filesystem::path& file);
// Puts a file of the build folder at `at`: a link where the folder can still be removed
// while this process runs, else a copy.
void PlaceBeside(const std::filesystem::path& file, const std::filesystem::path& at,
                 std::error_code& ec);
// Whether the program itself must be copied rather than placed like a library: Linux names a
// program by the file a symbolic link leads to, so only a copy moves the executable's directory.
bool CopiesProgram();
void SetEnvironment(const char* name, const std::string& value);
// Runs `program` with the arguments of this process and waits for it; its exit status, or a
// status above 127 with a line on stderr when it did not exit by itself.
int RunAndWait(const std::filesystem::path& program, int argc, char** argv);

}  // namespace capturetest::relocated
