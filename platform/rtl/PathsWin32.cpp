#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/RtlWin32.h"

namespace {

bool IsDelimiter(char c) {
    return c == '\\' || c == '/';
}

// The position of the last delimiter, the drive's colon included ("C:x" splits after the
// colon); npos when there is none.
std::size_t LastDelimiter(const AnsiString& path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsDelimiter(path[i - 1]) || path[i - 1] == DriveDelim) return i - 1;
    return AnsiString::npos;
}

// The path as the wide-character calls take it; nothing when it holds an undefined 1252 byte.
bool NativePath(const AnsiString& path, std::wstring& native) {
    try {
        native = rtl::win32::Wide(path);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

DWORD Attributes(const AnsiString& path) {
    std::wstring native;
    if (path.empty() || !NativePath(path, native)) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(native.c_str());
}

}  // namespace

AnsiString ExeFileName() {
    // The program that the process runs, whichever module asks.
    const std::wstring path = rtl::win32::ModulePath(nullptr);
    if (path.empty()) throw EOSError(rtl::win32::ErrorText(GetLastError()));
    return rtl::win32::Ansi(path);
}

AnsiString ExtractFileDir(const AnsiString& path) {
    std::size_t at = LastDelimiter(path);
    if (at == AnsiString::npos) return {};
    // The root keeps its delimiter: "C:\x" gives "C:\", "\x" gives "\", "\\srv\loja\x" gives
    // "\\srv\loja".
    if (at > 0 && IsDelimiter(path[at]) && !IsDelimiter(path[at - 1]) && path[at - 1] != DriveDelim)
        return path.substr(0, at);
    return path.substr(0, at + 1);
}

AnsiString ExtractFilePath(const AnsiString& path) {
    const std::size_t at = LastDelimiter(path);
    return at == AnsiString::npos ? AnsiString{} : path.substr(0, at + 1);
}

AnsiString ExtractFileName(const AnsiString& path) {
    const std::size_t at = LastDelimiter(path);
    return at == AnsiString::npos ? path : path.substr(at + 1);
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path) {
    if (path.empty() || IsDelimiter(path.back())) return path;
    return path + PathDelim;
}

AnsiString ExtractShortPathName(const AnsiString& path) {
    std::wstring native;
    if (path.empty() || !NativePath(path, native)) return {};
    std::wstring shortName(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetShortPathNameW(native.c_str(), shortName.data(),
                                          static_cast<DWORD>(shortName.size()));
        if (n == 0) return {};  // nothing there
        if (n < shortName.size()) {
            shortName.resize(n);
            break;
        }
        shortName.resize(n);
    }
    return rtl::win32::Ansi(shortName, TextPolicy::Replace);
}

bool FileExists(const AnsiString& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const AnsiString& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
