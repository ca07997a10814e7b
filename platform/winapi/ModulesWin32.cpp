// Windows: the last error of a system call as a text an operator can pass on.
#include <string>

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/WinapiTexts.h"
#include "platform/winapi/Windows.h"

AnsiString GetLastErrorText() {
    const DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string utf8;
    if (length > 0 && buffer) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr,
                                             0, nullptr, nullptr);
        utf8.resize(static_cast<std::size_t>(size > 0 ? size : 0));
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), utf8.data(), size,
                                nullptr, nullptr);
    }
    if (buffer) LocalFree(buffer);
    // The system's texts end with a line break.
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' '))
        utf8.pop_back();
    return FormatText(winapi::texts::SystemError,
                      {Utf8ToAnsi(utf8, TextPolicy::Replace), std::to_string(code)});
}
