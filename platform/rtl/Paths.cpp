/*
 * Splits and tests paths on POSIX. The Extract functions for folder and name, and the delimiter
 * function, work on the text alone; the short-name and existence checks go through StatPath, which
 * converts the path and asks the file system. ExeFileName asks the system for the program's own
 * path.
 */
#include "platform/rtl/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/RtlTexts.h"

namespace {

// The path as the file system spells it; nothing when 1252 -> UTF-8 fails.
bool NativePath(const AnsiString& path, std::string& native) {
    try {
        native = AnsiToUtf8(path);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// False for any failure of stat, such as a folder that may not be searched, not just for a missing
// file. st is filled only when this returns true, so callers test the result before they read it.
bool StatPath(const AnsiString& path, struct stat& st) {
    std::string native;
    if (path.empty() || !NativePath(path, native)) return false;
    return ::stat(native.c_str(), &st) == 0;
}

}  // namespace

AnsiString ExeFileName() {
    // /proc/self/exe names the program that the process runs, whichever module asks.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            throw EOSError(rtl::detail::SystemText(
                ("/proc/self/exe: " + std::string(std::strerror(errno))).c_str()));
        // readlink cuts a long path without an error and adds no terminator. A result that fills
        // the buffer may therefore be cut: 256 bytes in a 256-byte buffer means another try with
        // 512.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return Utf8ToAnsi(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

AnsiString ExtractFileDir(const AnsiString& path) {
    const std::size_t slash = path.rfind(PathDelim);
    if (slash == AnsiString::npos) return {};
    // "/a" gives "/", where the general case below would give "". "/a/b" gives "/a", and "/a/"
    // gives "/a" too.
    if (slash == 0) return AnsiString(1, PathDelim);
    return path.substr(0, slash);
}

AnsiString ExtractFilePath(const AnsiString& path) {
    const std::size_t slash = path.rfind(PathDelim);
    // Together with ExtractFileName this splits without loss: "/a/b" gives "/a/" and "b", and "b"
    // gives "" and "b".
    return slash == AnsiString::npos ? AnsiString{} : path.substr(0, slash + 1);
}

AnsiString ExtractFileName(const AnsiString& path) {
    const std::size_t slash = path.rfind(PathDelim);
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path) {
    if (path.empty() || path.back() == PathDelim) return path;
    return path + PathDelim;
}

AnsiString ExtractShortPathName(const AnsiString& path) {
    struct stat st {};
    // A folder counts as well as a file, since the mode is not looked at.
    return StatPath(path, st) ? path : AnsiString{};
}

bool FileExists(const AnsiString& path) {
    struct stat st {};
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const AnsiString& path) {
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}
