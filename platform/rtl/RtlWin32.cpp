/*
 * Carries 1252 text to and from the wide-character calls through the runtime's own UTF-16
 * conversions, and wraps system calls whose results need care. Paths stay in wide text throughout,
 * so one that 1252 cannot spell still works. Error texts come down under Replace rather than
 * Refuse, so that reporting one failure does not raise another.
 */
#include "platform/rtl/RtlWin32.h"

#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace rtl::win32 {

// wchar_t is UTF-16 on Windows: the runtime's own 1252 table does the work, never the system's
// code page tables, which pass the five undefined bytes through.
std::wstring Wide(std::string_view ansi, TextPolicy policy) {
    const std::u16string utf16 = AnsiToUtf16(ansi, policy);
    return {utf16.begin(), utf16.end()};
}

AnsiString Ansi(std::wstring_view wide, TextPolicy policy) {
    const std::u16string utf16(wide.begin(), wide.end());
    return Utf16ToAnsi(utf16, policy);
}

AnsiString ErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    // The system ends its messages with a line break, which would otherwise land before the code
    // in brackets.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return FormatText(rtl::texts::SystemError,
                      {Ansi(text, TextPolicy::Replace), std::to_string(code)});
}

std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A buffer that is too small returns its own size, so only a smaller count proves the path
        // whole: 260 characters first, then 520, 1040.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);  // cut short: the path is longer than the buffer
    }
}

HMODULE LoadLibraryRestricted(const std::wstring& path, DWORD flags) {
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, flags);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // This flag is valid only with a full path, so its presence tells which fallback applies.
    const bool absolute = (flags & LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR) != 0;
    return LoadLibraryExW(path.c_str(), nullptr, absolute ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
}

}  // namespace rtl::win32
