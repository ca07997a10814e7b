#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/rtl/Paths.h"
#include "platform/winapi/Windows.h"

namespace {

AnsiString TestModulePath() {
    return ExtractFilePath(ExeFileName()) + "libwinapi_testmodule.so";
}

AnsiString ProcSelfExe() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? AnsiString(path, static_cast<std::size_t>(n)) : AnsiString();
}

}  // namespace

TEST(ModuleCalls, FileNameOfTheExecutableAndTruncation) {
    char buffer[PATH_MAX];
    const UINT n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(AnsiString(buffer, n), ProcSelfExe());

    char tiny[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, tiny, sizeof tiny), sizeof tiny)
        << "cut names return the size";
    EXPECT_EQ(std::strlen(tiny), 4u);
    EXPECT_EQ(AnsiString(tiny), ProcSelfExe().substr(0, 4));
}

TEST(ModuleCalls, LoadFindAndFreeAModule) {
    const AnsiString path = TestModulePath();
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr) << GetLastErrorText();
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "WinapiTestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // The handle is the module's load address: the runtime finds the same one for its code.
    EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(answer)), module);
    char buffer[PATH_MAX];
    const UINT n = GetModuleFileNameA(module, buffer, sizeof buffer);
    EXPECT_TRUE(AnsiString(buffer, n).ends_with("libwinapi_testmodule.so")) << buffer;

    EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
    EXPECT_NE(GetLastErrorText().find("NoSuchFunction"), AnsiString::npos);

    // Loaded twice, freed twice: the second load is counted, not a second handle.
    EXPECT_EQ(LoadLibraryA(path.c_str()), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_NE(GetProcAddress(module, "WinapiTestModuleAnswer"), nullptr) << "still loaded once";
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));
}

TEST(ModuleCalls, FailuresSayWhy) {
    EXPECT_EQ(LoadLibraryA("/nonexistent/libnothing.so"), nullptr);
    EXPECT_NE(GetLastErrorText().find("/nonexistent/libnothing.so"), AnsiString::npos)
        << GetLastErrorText();
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_FALSE(GetLastErrorText().empty());
    int local = 0;
    EXPECT_FALSE(FreeLibrary(&local));
    char buffer[16];
    EXPECT_EQ(GetModuleFileNameA(&local, buffer, sizeof buffer), 0u);
}

TEST(ModuleCalls, ProcAddressOfAModuleLoadedByOtherMeans) {
    // This layer's own library was loaded by the dynamic linker, not by LoadLibraryA.
    HMODULE winapi = ModuleOfAddress(reinterpret_cast<const void*>(&PostQuitMessage));
    EXPECT_EQ(GetProcAddress(winapi, "_Z15PostQuitMessagei"),
              reinterpret_cast<void*>(&PostQuitMessage));
}
