#pragma once
// Windows: a UTF-8 text (a path or a name the tests hold as the build wrote it) as the
// wide-character calls take it. Header only: the suites that need it link nothing for it.
#ifdef _WIN32
#include <windows.h>

#include <string>

inline std::wstring WideOfUtf8(const std::string& utf8) {
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}
#endif
