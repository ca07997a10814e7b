// The Windows folder as the system meets it, under wine: every program and DLL of ours carries a
// VERSIONINFO that names the product, the project's version and the file's own name, as the
// Properties dialog and support tools read it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::wstring WideOf(const std::string& utf8) {
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        static_cast<int>(wide.size()));
    return wide;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return fs::path(path).parent_path();
}

// Ours: the programs and DLLs that the build lists as the folder's.
std::vector<std::string> OurFiles() {
    return Split(Slurp(fs::path(WideOf(WINDOWS_FILES_LIST))), '\n');
}

// ---- the version resource ----

struct FileVersion {
    bool present = false;
    VS_FIXEDFILEINFO fixed{};
    std::vector<DWORD> translations;  // language in the low word, code page in the high one
    std::vector<char> block;

    std::wstring String(const wchar_t* name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041604E4\\") + name;
        if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return {};
        return static_cast<const wchar_t*>(value);
    }
};

FileVersion ReadFileVersion(const fs::path& file) {
    FileVersion v;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return v;
    v.block.resize(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, v.block.data())) return v;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(v.block.data(), L"\\", &value, &length) && length >= sizeof v.fixed) {
        v.fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
        v.present = true;
    }
    if (VerQueryValueW(v.block.data(), L"\\VarFileInfo\\Translation", &value, &length))
        for (UINT i = 0; i < length / sizeof(DWORD); ++i)
            v.translations.push_back(static_cast<const DWORD*>(value)[i]);
    return v;
}

TEST(WindowsFolder, ListsTheProgramsTheModuleAndTheLayers) {
    const std::vector<std::string> files = OurFiles();
    for (const char* expected : {"pos-host.exe", "cdstool.exe", "OutrasMoedas.dll", "cot_rtl.dll",
                                 "cot_vcl.dll", "cot_hostcommon.dll"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
}

TEST(WindowsFolder, EveryFileCarriesItsVersionAndItsOwnName) {
    const std::vector<std::string> version = Split(PROJECT_VERSION_TEXT, '.');
    ASSERT_EQ(version.size(), 4u);
    const DWORD ms = static_cast<DWORD>(std::stoul(version[0]) << 16 | std::stoul(version[1]));
    const DWORD ls = static_cast<DWORD>(std::stoul(version[2]) << 16 | std::stoul(version[3]));
    for (const std::string& name : OurFiles()) {
        SCOPED_TRACE(name);
        const FileVersion v = ReadFileVersion(ProgramFolder() / name);
        ASSERT_TRUE(v.present) << "no VERSIONINFO";
        EXPECT_EQ(v.fixed.dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(v.fixed.dwFileVersionMS, ms);
        EXPECT_EQ(v.fixed.dwFileVersionLS, ls);
        EXPECT_EQ(v.fixed.dwProductVersionMS, ms);
        EXPECT_EQ(v.fixed.dwProductVersionLS, ls);
        const bool program = fs::path(name).extension() == ".exe";
        EXPECT_EQ(v.fixed.dwFileType, program ? DWORD{VFT_APP} : DWORD{VFT_DLL});
        // Portuguese (Brazil) in code page 1252, the block the strings are read from.
        EXPECT_EQ(v.translations, std::vector<DWORD>{0x04E40416u});
        EXPECT_EQ(v.String(L"OriginalFilename"), WideOf(name));
        EXPECT_EQ(v.String(L"ProductName"), L"Cota\u00e7\u00f5es do Dia");
        EXPECT_EQ(v.String(L"CompanyName"), L"Cota\u00e7\u00f5es do Dia");
        EXPECT_EQ(v.String(L"FileVersion"), WideOf(PROJECT_VERSION_TEXT));
        EXPECT_EQ(v.String(L"ProductVersion"), WideOf(PROJECT_VERSION_TEXT));
        EXPECT_NE(v.String(L"FileDescription"), L"");
    }
}

}  // namespace
