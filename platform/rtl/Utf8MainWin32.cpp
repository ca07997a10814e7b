#include "platform/rtl/Utf8Main.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The console's output code page before the program changed it; 0 with no console, or once put
// back.
std::atomic<UINT> g_savedOutputCodePage{0};

std::string Utf8Of(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the closing zero, so 1 is an empty argument and 0 a failed conversion;
    // both give an empty text.
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();  // the closing zero
    return out;
}

// SetDefaultDllDirectories is missing from a Windows 7 without its 2011 loader update: looked up,
// so that the program still starts there, with the current folder at least taken out of the
// search.
void RestrictLibrarySearch() {
    using SetDefault = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    // Through void*: FARPROC's own type says nothing, and a cast between function types warns.
    void* found = kernel != nullptr
                      ? reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories"))
                      : nullptr;
    if (found == nullptr || !reinterpret_cast<SetDefault>(found)(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
        SetDllDirectoryW(L"");
}

// Runs on a thread of its own that the system starts for the event, while the program's threads
// go on: it ends the process there and then. Logging off and shutting down reach a program with
// windows through its windows, not here.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            RestoreConsoleCodePage();
            TerminateProcess(GetCurrentProcess(), ConsoleInterruptStatus);
            return TRUE;
        default:
            return FALSE;
    }
}

void UseUtf8Console() {
    const UINT current = GetConsoleOutputCP();
    if (current == 0 || current == CP_UTF8) return;  // no console, or nothing to change
    if (!SetConsoleOutputCP(CP_UTF8)) return;
    g_savedOutputCodePage = current;
    std::atexit(RestoreConsoleCodePage);
}

}  // namespace

void RestoreConsoleCodePage() {
    const UINT saved = g_savedOutputCodePage.exchange(0);
    if (saved != 0) SetConsoleOutputCP(saved);
}

int RunUtf8Main(int argc, wchar_t** argv, int (*main)(int argc, char** argv)) {
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX |
                 SEM_NOOPENFILEERRORBOX);
    RestrictLibrarySearch();
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    UseUtf8Console();
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(Utf8Of(argv[i]));
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    const int status = main(argc, pointers.data());
    RestoreConsoleCodePage();
    return status;
}
