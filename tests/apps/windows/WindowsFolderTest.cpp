// The Windows folder as the system meets it, under wine:
// - every program and DLL of ours carries a VERSIONINFO that names the product, the project's
//   version and the file's own name, as the Properties dialog and support tools read it;
// - the programs carry a manifest that the system's loader reads as asInvoker, for Windows 7 to
//   11, not DPI aware with GDI scaling;
// - a DLL left in the current folder under the name of one the programs load is never loaded,
//   neither as the module named bare nor as a dependency of a module in another folder;
// - Ctrl+C ends pos-host.exe with status 130 and the rate file as it was, and the
//   console's output code page is put back however the program ends.
// The process tests run a copy of the program folder in a temporary folder: the rate file lies
// beside pos-host.exe.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/WideOfUtf8.h"

namespace fs = std::filesystem;

namespace {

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
    return Split(Slurp(fs::path(WideOfUtf8(WINDOWS_FILES_LIST))), '\n');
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
        EXPECT_EQ(v.String(L"OriginalFilename"), WideOfUtf8(name));
        EXPECT_EQ(v.String(L"ProductName"), L"Cota\u00e7\u00f5es do Dia");
        EXPECT_EQ(v.String(L"CompanyName"), L"Cota\u00e7\u00f5es do Dia");
        EXPECT_EQ(v.String(L"FileVersion"), WideOfUtf8(PROJECT_VERSION_TEXT));
        EXPECT_EQ(v.String(L"ProductVersion"), WideOfUtf8(PROJECT_VERSION_TEXT));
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

// ---- processes of a copy of the folder ----

struct Ended {
    DWORD status = 0;
    std::string out, err;
};

// A program of the copy, started in `workingFolder` with its output into files of `scratch`.
class Child {
public:
    Child(const fs::path& program, const std::wstring& arguments, const fs::path& workingFolder,
          const fs::path& scratch, DWORD flags = 0)
        : m_out(scratch / "stdout"), m_err(scratch / "stderr") {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const auto open = [&](const fs::path& p) {
            return CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        const HANDLE out = open(m_out), err = open(m_err);
        std::wstring command = L"\"" + program.wstring() + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out;
        startup.hStdError = err;
        m_started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, flags,
                                   nullptr, workingFolder.c_str(), &startup, &m_process) != 0;
        CloseHandle(out);
        CloseHandle(err);
    }
    ~Child() {
        if (!m_started) return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_started; }

    // Its end within the time, or nothing.
    std::optional<Ended> Wait(DWORD milliseconds = 60000) {
        if (!m_started || WaitForSingleObject(m_process.hProcess, milliseconds) != WAIT_OBJECT_0)
            return std::nullopt;
        Ended ended;
        GetExitCodeProcess(m_process.hProcess, &ended.status);
        ended.out = Slurp(m_out);
        ended.err = Slurp(m_err);
        return ended;
    }

private:
    fs::path m_out, m_err;
    bool m_started = false;
    PROCESS_INFORMATION m_process{};
};

// A temporary folder with a copy of the program folder (prog), a folder a module may be moved
// to (mod), the folder the programs are started in (work) and one for their output (scratch).
class FolderCopy : public testing::Test {
protected:
    static void SetUpTestSuite() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        s_root = fs::path(temp) / ("cot-windows-folder-" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(s_root / "prog");
        std::vector<std::string> names = OurFiles();
        for (const std::string& n : Split(WINDOWS_RUNTIME_FILES, '|')) names.push_back(n);
        for (const std::string& n : names)
            fs::copy_file(ProgramFolder() / n, s_root / "prog" / n,
                          fs::copy_options::overwrite_existing);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(s_root, ec);
    }
    void SetUp() override {
        std::error_code ec;
        for (const char* sub : {"mod", "work", "scratch"}) {
            fs::remove_all(s_root / sub, ec);
            fs::create_directories(s_root / sub);
        }
        fs::remove(RateFile(), ec);
    }

    static fs::path Prog() { return s_root / "prog"; }
    static fs::path Mod() { return s_root / "mod"; }
    static fs::path Work() { return s_root / "work"; }
    static fs::path Scratch() { return s_root / "scratch"; }
    static fs::path RateFile() { return Prog() / "cdsMoedas.cds"; }
    static fs::path PlantedAs(const std::wstring& name) {
        const fs::path at = Work() / name;
        fs::copy_file(ProgramFolder() / WINDOWS_PLANTED, at);
        return at;
    }
    static bool Loaded(const fs::path& planted) {
        return fs::exists(planted.wstring() + L".loaded");
    }

private:
    static fs::path s_root;
};

fs::path FolderCopy::s_root;

using LibrarySearch = FolderCopy;

TEST_F(LibrarySearch, AModuleNamedBareIsNotTakenFromTheCurrentFolder) {
    const fs::path planted = PlantedAs(L"Planted.dll");
    Child run(Prog() / "pos-host.exe", L"--headless --module Planted.dll --keys \"{Esc}\"", Work(),
              Scratch());
    ASSERT_TRUE(run.started());
    const auto ended = run.Wait();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(Loaded(planted));
    EXPECT_EQ(ended->status, 2u) << ended->err;  // the module cannot be loaded
}

TEST_F(LibrarySearch, AModulesDependencyIsNotTakenFromTheCurrentFolder) {
    // The module in a folder of its own, without its device library, which the program folder
    // has and pos-host itself does not load: a copy left in the current folder must not serve.
    fs::copy_file(Prog() / "OutrasMoedas.dll", Mod() / "OutrasMoedas.dll");
    const fs::path planted = PlantedAs(L"cot_hostdevice2.dll");
    Child run(Prog() / "pos-host.exe",
              L"--headless --module \"" + (Mod() / "OutrasMoedas.dll").wstring() +
                  L"\" --keys \"12{Esc}\"",
              Work(), Scratch());
    ASSERT_TRUE(run.started());
    const auto ended = run.Wait();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(Loaded(planted));
    EXPECT_EQ(ended->status, 1u) << ended->err;  // the capture ran, and was cancelled
}

// ---- the console's events ----

// A console of the test's own, which the programs it starts share, in the output code page that
// a person's console has (850): the suite's own output stays where it went.
class ConsoleEvents : public FolderCopy {
protected:
    static void SetUpTestSuite() {
        FolderCopy::SetUpTestSuite();
        if (s_console) return;  // once per process: every suite of the fixture shares it
        const HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE),
                     err = GetStdHandle(STD_ERROR_HANDLE);
        FreeConsole();
        s_console = AllocConsole() != 0;
        SetStdHandle(STD_INPUT_HANDLE, in);
        SetStdHandle(STD_OUTPUT_HANDLE, out);
        SetStdHandle(STD_ERROR_HANDLE, err);
        // A Ctrl+C for every process of the console reaches this one too: it goes on.
        SetConsoleCtrlHandler(GoesOnAfterCtrlC, TRUE);
    }
    // Called by the system, in its calling convention (stdcall on 32-bit Windows).
    static BOOL WINAPI GoesOnAfterCtrlC(DWORD event) { return event == CTRL_C_EVENT; }
    void SetUp() override {
        FolderCopy::SetUp();
        ASSERT_TRUE(s_console) << "no console: error " << GetLastError();
        ASSERT_TRUE(SetConsoleOutputCP(850));
    }
    static bool s_console;
};

bool ConsoleEvents::s_console = false;

TEST_F(ConsoleEvents, AProgramThatEndsPutsTheConsolesCodePageBack) {
    Child run(Prog() / "cdstool.exe", L"--help", Work(), Scratch());
    ASSERT_TRUE(run.started());
    const auto ended = run.Wait();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 0u) << ended->err;
    EXPECT_EQ(GetConsoleOutputCP(), 850u);
}

// Ctrl+Break and the console's closing take the same way out, which wine cannot show: its console
// delivers Ctrl+C alone (GenerateConsoleCtrlEvent fails for CTRL_BREAK_EVENT, and a console
// window's close cannot be asked for).
TEST_F(ConsoleEvents, CtrlCEndsTheCaptureWith130AndTheRateFileAsItWas) {
    const std::string earlier = "the rate file of an earlier capture";
    std::ofstream(RateFile(), std::ios::binary) << earlier;
    const fs::path snap = Scratch() / "snaps";
    Child run(Prog() / "pos-host.exe",
              L"--headless --grace 60 --snapshots \"" + snap.wstring() +
                  L"\" --keys \"6,25{Enter}{snap}\"",
              Work(), Scratch());
    ASSERT_TRUE(run.started());
    // The second prompt awaits input once the script's picture is written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(snap) || fs::is_empty(snap)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the capture never awaited input";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // To every process of the console, the suite included: Ctrl+C reaches no other group.
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
    const auto ended = run.Wait(20000);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(ended->status, 130u) << ended->err;
    EXPECT_EQ(Slurp(RateFile()), earlier);
    EXPECT_EQ(GetConsoleOutputCP(), 850u);
}

}  // namespace
