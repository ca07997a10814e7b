#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "apps/pos-host/HostProcess.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf8Main.h"

namespace poshost {
namespace {

// Every byte of `text` to the handle; false (GetLastError set) when the system refuses.
bool WriteAll(HANDLE handle, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD chunk = text.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(text.size());
        if (!WriteFile(handle, text.data(), chunk, &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace

void PrepareHostProcess() {
    // The error mode, the library search and the console's events are the program's start-up's
    // (RunUtf8Main), which runs before this.
}

std::optional<std::string> WriteStdout(std::string_view text) {
    // A reader that has gone makes the write fail with ERROR_NO_DATA (or ERROR_BROKEN_PIPE): no
    // signal, as with SIGPIPE ignored on Linux.
    if (WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), text)) return std::nullopt;
    return AnsiToUtf8(rtl::win32::ErrorText(GetLastError()), TextPolicy::Replace);
}

void WriteStderrNow(std::string_view line) {
    WriteAll(GetStdHandle(STD_ERROR_HANDLE), line);
}

void OnDisplayLost(int (*)()) {}

void EndProcessNow(int status) {
    // Not ExitProcess: it would run every DLL's detach and static destructors while the UI
    // thread, ended under them, may hold their locks.
    RestoreConsoleCodePage();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    std::abort();  // not reached
}

std::string ProgramFolderUtf8() {
    const std::u8string folder =
        std::filesystem::path(rtl::win32::ModulePath(nullptr)).parent_path().u8string();
    return {folder.begin(), folder.end()};
}

}  // namespace poshost
