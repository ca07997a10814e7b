// The Windows folder as the system meets it, under wine:
// - every program and DLL of ours carries a VERSIONINFO that names the product, the project's
//   version and the file's own name, as the Properties dialog and support tools read it;
// - the programs carry a manifest that the system's loader reads as asInvoker, for Windows 7 to
//   11, not DPI aware with GDI scaling.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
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

// ---- the manifest, as the system's loader reads it ----

class ActivationContext {
public:
    explicit ActivationContext(const fs::path& program) {
        ACTCTXW context{};
        context.cbSize = sizeof context;
        context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        context.lpSource = program.c_str();
        context.lpResourceName = MAKEINTRESOURCEW(1);  // CREATEPROCESS_MANIFEST_RESOURCE_ID
        m_handle = CreateActCtxW(&context);
    }
    ~ActivationContext() {
        if (valid()) ReleaseActCtx(m_handle);
    }
    ActivationContext(const ActivationContext&) = delete;
    ActivationContext& operator=(const ActivationContext&) = delete;

    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }

    template <class Info>
    std::vector<char> Query(ULONG what) const {
        SIZE_T size = 0;
        QueryActCtxW(0, m_handle, nullptr, what, nullptr, 0, &size);
        std::vector<char> out(std::max<SIZE_T>(size, sizeof(Info)));
        if (!QueryActCtxW(0, m_handle, nullptr, what, out.data(), out.size(), &size)) out.clear();
        return out;
    }

    // The systems the manifest names. The list's elements grew a MaxVersionTested field in
    // Windows 10 1903 (and in wine): both layouts are read, told apart by the size.
    std::vector<GUID> SupportedSystems() const {
        struct Element {
            GUID Id;
            DWORD Type;
        };
        struct ElementWithVersion {
            GUID Id;
            DWORD Type;
            ULONGLONG MaxVersionTested;
        };
        SIZE_T size = 0;
        const ULONG what = CompatibilityInformationInActivationContext;
        QueryActCtxW(0, m_handle, nullptr, what, nullptr, 0, &size);
        std::vector<char> bytes(std::max<SIZE_T>(size, sizeof(DWORD)));
        if (!QueryActCtxW(0, m_handle, nullptr, what, bytes.data(), bytes.size(), &size)) return {};
        DWORD count = 0;
        std::memcpy(&count, bytes.data(), sizeof count);
        std::vector<GUID> ids;
        const auto read = [&](auto element, std::size_t offset) {
            for (DWORD i = 0; i < count; ++i) {
                std::memcpy(&element, bytes.data() + offset + i * sizeof element, sizeof element);
                if (element.Type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) ids.push_back(element.Id);
            }
        };
        if (size == 4 + count * sizeof(Element))
            read(Element{}, 4);
        else if (size == 8 + count * sizeof(ElementWithVersion))
            read(ElementWithVersion{}, 8);
        return ids;
    }

    std::wstring Setting(const wchar_t* space, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, m_handle, space, name, value, std::size(value), &written))
            return {};
        return value;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

class Manifest : public testing::TestWithParam<const char*> {};

TEST_P(Manifest, RunsAsItsUserOnEverySystemFromWindows7AndIsScaledByTheSystem) {
    const ActivationContext context(ProgramFolder() / GetParam());
    ASSERT_TRUE(context.valid()) << "no manifest the loader reads: error " << GetLastError();

    const std::vector<char> level = context.Query<ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION>(
        RunlevelInformationInActivationContext);
    ASSERT_FALSE(level.empty());
    const auto& run =
        *reinterpret_cast<const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION*>(level.data());
    EXPECT_EQ(run.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(run.UiAccess, 0u);

    // Windows 7, 8, 8.1, and 10 (which 11 shares).
    std::vector<std::wstring> systems;
    for (const GUID& id : context.SupportedSystems()) {
        wchar_t text[40] = {};
        StringFromGUID2(id, text, static_cast<int>(std::size(text)));
        systems.push_back(text);
    }
    EXPECT_EQ(systems, (std::vector<std::wstring>{L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",
                                                  L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",
                                                  L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",
                                                  L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}"}));

    EXPECT_EQ(context.Setting(nullptr, L"dpiAware"), L"false");
    EXPECT_EQ(
        context.Setting(L"http://schemas.microsoft.com/SMI/2017/WindowsSettings", L"gdiScaling"),
        L"true");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Manifest, testing::Values("pos-host.exe", "cdstool.exe"), [](const auto& info) {
        return std::string(info.param).substr(0, std::string(info.param).find_first_of("-."));
    });

}  // namespace
