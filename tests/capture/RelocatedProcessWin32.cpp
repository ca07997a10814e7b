#include <cstdio>
#include <string>

#include "platform/winapi/Win32Headers.h"
#include "tests/capture/RelocatedProcess.h"

namespace fs = std::filesystem;

namespace capturetest::relocated {

fs::path SelfPath(std::error_code& ec) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) {
            ec.assign(static_cast<int>(GetLastError()), std::system_category());
            return {};
        }
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool GoesBeside(const fs::path& file) {
    for (const wchar_t* extension : {L".dll", L".ttf", L".fon"})
        if (_wcsicmp(file.extension().c_str(), extension) == 0) return true;
    return false;
}

// A copy: a hard link is the same file, which this first process holds mapped (the program and
// the libraries it loaded from the build folder), and a file mapped as a program or a library
// cannot be deleted by any of its names, so the folder could not be removed afterwards.
void PlaceBeside(const fs::path& file, const fs::path& at, std::error_code& ec) {
    fs::copy_file(file, at, ec);
}

bool CopiesProgram() {
    return true;
}

// The process's own environment, which the program started next inherits.
void SetEnvironment(const char* name, const std::string& value) {
    SetEnvironmentVariableA(name, value.c_str());
}

// The command line as this process got it: the arguments reach the copy unchanged.
int RunAndWait(const fs::path& program, int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process)) {
        std::fprintf(stderr, "relaunch: cannot start %s: error %lu\n", program.string().c_str(),
                     GetLastError());
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // An exception that ended the program shows as its code (0xC0000005, ...).
    if (status > 255)
        std::fprintf(stderr, "relaunch: the test program ended with status 0x%08lx\n", status);
    return static_cast<int>(status);
}

}  // namespace capturetest::relocated
