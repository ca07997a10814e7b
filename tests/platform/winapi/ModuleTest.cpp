#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/rtl/Module.h"
#include "platform/rtl/Paths.h"
#include "platform/winapi/Windows.h"
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

AnsiString TestModulePath() {
    return ExtractFilePath(ExeFileName()) + WINAPI_TEST_MODULE;
}

// The executable's path as the system knows it, asked another way.
AnsiString SystemExePath() {
#ifdef _WIN32
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    char ansi[MAX_PATH * 2] = {};
    const int size = WideCharToMultiByte(1252, 0, path, static_cast<int>(n), ansi, sizeof ansi,
                                         nullptr, nullptr);
    return AnsiString(ansi, static_cast<std::size_t>(size > 0 ? size : 0));
#else
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? AnsiString(path, static_cast<std::size_t>(n)) : AnsiString();
#endif
}

// Function pointers from GetProcAddress go through void (*)(): a direct cast from Windows'
// FARPROC is a warning about mismatched function types.
template <typename F>
F ProcAs(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

TEST(ModuleCalls, FileNameOfTheExecutableAndTruncation) {
    char buffer[PATH_MAX];
    const UINT n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(AnsiString(buffer, n), SystemExePath());

    char tiny[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, tiny, sizeof tiny), sizeof tiny)
        << "cut names return the size";
#ifdef _WIN32
    // Cut at the buffer's size; whether the system then puts the terminator in the last place
    // depends on its version (wine, like older Windows, does not).
    EXPECT_EQ(AnsiString(tiny, 4), SystemExePath().substr(0, 4));
#else
    EXPECT_EQ(std::strlen(tiny), 4u);
    EXPECT_EQ(AnsiString(tiny), SystemExePath().substr(0, 4));
#endif
}

TEST(ModuleCalls, LoadFindAndFreeAModule) {
    const AnsiString path = TestModulePath();
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << GetLastErrorText();
    auto answer = ProcAs<int (*)()>(module, "WinapiTestModuleAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // The handle is the module's load address: the runtime finds the same one for its code.
    EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(answer)), module);
    char buffer[PATH_MAX];
    const UINT n = GetModuleFileNameA(module, buffer, sizeof buffer);
    EXPECT_TRUE(AnsiString(buffer, n).ends_with(WINAPI_TEST_MODULE)) << buffer;

    EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
#ifdef _WIN32
    // The system's text, in its language, with the error's number: ERROR_PROC_NOT_FOUND.
    EXPECT_NE(GetLastErrorText().find("127"), AnsiString::npos) << GetLastErrorText();
#else
    EXPECT_NE(GetLastErrorText().find("NoSuchFunction"), AnsiString::npos);
#endif

    // Loaded twice, freed twice: the second load is counted, not a second handle.
    EXPECT_EQ(LoadLibraryA(path.c_str()), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_NE(GetProcAddress(module, "WinapiTestModuleAnswer"), nullptr) << "still loaded once";
    EXPECT_TRUE(FreeLibrary(module));
#ifndef _WIN32
    EXPECT_FALSE(FreeLibrary(module));  // Windows leaves a freed handle's use undefined
#endif
}

TEST(ModuleCalls, FailuresSayWhy) {
#ifdef _WIN32
    // The system's texts name no file; the number says which failure it was.
    EXPECT_EQ(LoadLibraryA("C:\\nonexistent\\nothing.dll"), nullptr);
    EXPECT_NE(GetLastErrorText().find("126"), AnsiString::npos) << GetLastErrorText();
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_FALSE(GetLastErrorText().empty());
    int local = 0;
    char buffer[16];
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&local), buffer, sizeof buffer), 0u);
#else
    EXPECT_EQ(LoadLibraryA("/nonexistent/libnothing.so"), nullptr);
    EXPECT_NE(GetLastErrorText().find("/nonexistent/libnothing.so"), AnsiString::npos)
        << GetLastErrorText();
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_FALSE(GetLastErrorText().empty());
    int local = 0;
    EXPECT_FALSE(FreeLibrary(&local));
    char buffer[16];
    EXPECT_EQ(GetModuleFileNameA(&local, buffer, sizeof buffer), 0u);
#endif
}

#ifndef _WIN32

TEST(ModuleCalls, ProcAddressOfAModuleLoadedByOtherMeans) {
    // This layer's own library was loaded by the dynamic linker, not by LoadLibraryA.
    HMODULE winapi = ModuleOfAddress(reinterpret_cast<const void*>(&PostQuitMessage));
    EXPECT_EQ(GetProcAddress(winapi, "_Z15PostQuitMessagei"),
              reinterpret_cast<void*>(&PostQuitMessage));
}
#endif  // !_WIN32
