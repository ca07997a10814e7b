/*
 * Joins a built file's name to the folder the process started in, and keeps each joined path for
 * later calls.
 */
#include <windows.h>

#include <map>
#include <string>

#include "platform/rtl/AnsiString.h"
#include "tests/platform/rtl/BuiltFiles.h"

namespace {

// Read before main, as the tests change the current folder.
const std::string g_startFolder = [] {
    wchar_t folder[MAX_PATH] = {};
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
    return Utf16ToAnsi(std::u16string(folder, folder + n));
}();

}  // namespace

const char* BuiltFile(const char* name) {
    static std::map<std::string, std::string> paths;
    // Map entries never move, so pointers handed out earlier stay good as names are added.
    std::string& path = paths[name];
    if (path.empty()) path = g_startFolder + '\\' + name;
    return path.c_str();
}
