#include <windows.h>

#include <filesystem>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/InputFile.h"
#include "apps/pos-host/PosHostTexts.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"

namespace poshost {
namespace {

[[noreturn]] void Fail(const char* templ, std::initializer_list<std::string> args) {
    throw EUsageError::FromUtf8(FormatUtf8(templ, args));
}

std::string LastErrorUtf8() {
    return AnsiToUtf8(rtl::win32::ErrorText(GetLastError()), TextPolicy::Replace);
}

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

InputFile::InputFile(const std::string& utf8Name) : m_name(utf8Name) {
    // The wide-character name of the UTF-8 one, whatever the ANSI code page. A folder opens too
    // (backup semantics), so that it is refused as not a file rather than as access denied.
    const std::wstring wide =
        std::filesystem::path(std::u8string(utf8Name.begin(), utf8Name.end())).wstring();
    const HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) Fail(texts::CannotRead, {m_name, LastErrorUtf8()});
    m_handle = reinterpret_cast<std::intptr_t>(h);
    // A pipe or a character device (NUL, CON, COM1) would be read without end or wait for a
    // writer: only a disk file that is no folder is a packet.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    if (!disk || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(h);
        Fail(texts::PacketNotAFile, {m_name});
    }
    m_size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

InputFile::~InputFile() {
    CloseHandle(AsHandle(m_handle));
}

std::size_t InputFile::Read(char* into, std::size_t size) {
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!ReadFile(AsHandle(m_handle), into, chunk, &n, nullptr))
        Fail(texts::CannotRead, {m_name, LastErrorUtf8()});
    return n;
}

}  // namespace poshost
