/*
 * Runs real package libraries through load, lookup and unload, then drives the unit table protocol
 * by itself with tables built in memory. The Packages tests call LoadPackage and UnloadPackage,
 * read the order of unit starts and stops from UnitLog, and ask the system's loader whether a file
 * is still mapped. The UnitTables tests call InitializePackage and FinalizePackage directly and
 * read g_log. Units are counted for the whole process while a fixture's SetUp clears only its log,
 * so a test has to undo its loads and initialisations or the next one misses its "init" lines.
 */
#include "platform/rtl/Package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EPackageError.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/RtlLoader.h"
#include "platform/rtl/VersionInfo.h"
#include "tests/platform/rtl/BuiltFiles.h"
#include "tests/platform/rtl/packages/TestUnits.h"
#include "tests/support/TestEnv.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The loader's view, independent of ours: is the file mapped in the process?
#ifdef _WIN32
bool IsLoaded(const std::string& file) {
    const std::u16string wide = AnsiToUtf16(file);
    // GetModuleHandleW takes no reference, so there is nothing to give back here, unlike the
    // dlopen below.
    return GetModuleHandleW(reinterpret_cast<const wchar_t*>(wide.c_str())) != nullptr;
}
#else
bool IsLoaded(const std::string& file) {
    // RTLD_NOLOAD yields a handle only for a library that is already mapped, but that handle still
    // counts as a reference. Without the dlclose the check itself would keep the library in the
    // process, and a later check after unloading would find it there.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}
#endif

// Returns a copy of the entry, so a caller may go on reading it after UnloadPackage has taken the
// module off the list.
std::optional<TLibModule> Registered(HMODULE module) {
    for (const TLibModule& m : Modules())
        if (m.Instance == module) return m;
    return std::nullopt;
}

// The length comes from the span: resource bytes need no terminating NUL, and one inside them
// would be kept.
std::string Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Each test starts with an empty unit log and the C message locale, and leaves the
// environment's language variables as it found them.
class Packages : public ::testing::Test {
protected:
    void SetUp() override {
        // The values are copied before SetLanguage runs, because changing the environment may
        // invalidate what getenv returned. An absent variable is saved as nullopt and an empty one
        // as "", so that TearDown can tell them apart.
        for (const char* var : kVars) {
            const char* value = std::getenv(var);
            m_saved.emplace_back(value != nullptr ? std::optional<std::string>(value)
                                                  : std::nullopt);
        }
        SetLanguage("C", nullptr, nullptr);
        UnitLog().clear();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVars); ++i)
            Set(kVars[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
    }
    // A null argument stands for a variable that is not set, the same convention TearDown uses for
    // one that was absent.
    static void SetLanguage(const char* all, const char* messages, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }

private:
    // On Windows the language is the user's locale, not these variables (see the probe below).
    static void Set(const char* var, const char* value) { SetTestEnv(var, value); }
    // m_saved is filled in this order and read back by the same index.
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

// Both packages use the unit Shared, which goes from one user to two when B loads, so only "init
// B" is added. Unloading A brings it back to one and logs "fin A" alone. Unloading B brings it to
// zero, and Shared stops after B, the reverse of the order they started in.
TEST_F(Packages, ASharedUnitIsInitialisedByTheFirstAndFinalisedByTheLast) {
    const HMODULE a = LoadPackage(RTL_TEST_PKGA);
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init A"));
    const HMODULE b = LoadPackage(RTL_TEST_PKGB);
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init A", "init B"));
    UnloadPackage(a);
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init A", "init B", "fin A"));
    UnloadPackage(b);
    EXPECT_THAT(UnitLog(),
                ElementsAre("init Shared", "init A", "init B", "fin A", "fin B", "fin Shared"));
    EXPECT_FALSE(IsLoaded(RTL_TEST_PKGA));
    EXPECT_FALSE(IsLoaded(RTL_TEST_PKGB));
}

// A started Shared, but here B leaves first. Shared still stops last, because the count decides
// and not which package started it.
TEST_F(Packages, UnloadingInTheOtherOrder) {
    const HMODULE a = LoadPackage(RTL_TEST_PKGA);
    const HMODULE b = LoadPackage(RTL_TEST_PKGB);
    UnloadPackage(b);
    UnloadPackage(a);
    EXPECT_THAT(UnitLog(),
                ElementsAre("init Shared", "init A", "init B", "fin B", "fin A", "fin Shared"));
}

TEST_F(Packages, ARepeatedInitialisationDoesNothing) {
    const HMODULE a = LoadPackage(RTL_TEST_PKGA);
    // LoadPackage has already run this export once, so both calls below are repeats. If they added
    // to the unit counts, the single UnloadPackage would leave the units up and no "fin" line
    // would appear.
    const auto initialize = reinterpret_cast<void (*)()>(GetPackageProc(a, "Initialize"));
    ASSERT_NE(initialize, nullptr);
    initialize();
    initialize();
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init A"));
    UnloadPackage(a);
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init A", "fin A", "fin Shared"));
}

TEST_F(Packages, LoadingALoadedPackageCountsOnceMore) {
    const HMODULE first = LoadPackage(RTL_TEST_PKGA);
    const HMODULE second = LoadPackage(RTL_TEST_PKGA);
    EXPECT_EQ(first, second);
    // Two loads need two unloads: the first only lowers the count, so the log gains nothing and
    // the file stays mapped.
    UnloadPackage(first);
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init A"));
    EXPECT_TRUE(IsLoaded(RTL_TEST_PKGA));
    UnloadPackage(second);
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init A", "fin A", "fin Shared"));
    // The count is already at zero, so one unload too many is reported as an error and not
    // ignored.
    EXPECT_THROW(UnloadPackage(second), EPackageError);
}

TEST_F(Packages, APackageJoinsTheModuleListWhileLoaded) {
    const HMODULE a = LoadPackage(RTL_TEST_PKGA);
    const auto entry = Registered(a);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->FileName, RTL_TEST_PKGA);
    EXPECT_EQ(ModuleFileName(a), RTL_TEST_PKGA);
    // The handle is the module's own: what the module computes from its own address.
    const auto instance = reinterpret_cast<HMODULE (*)()>(GetPackageProc(a, "PackageInstance"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance(), a);
    UnloadPackage(a);
    EXPECT_FALSE(Registered(a).has_value());
}

TEST_F(Packages, ARelativeFileNameIsAnchoredWhenLoaded) {
    // The tests run in the folder of the program, beside the packages.
    const std::string package = ExtractFileName(RTL_TEST_PKGA);
    ASSERT_EQ(::chdir(ExtractFileDir(RTL_TEST_PKGA).c_str()), 0);
    const HMODULE a = LoadPackage("./" + package);
    // Leaving the folder makes "./" plus the name lead nowhere. The FileExists check below can
    // pass only if the name was made absolute at load time, against the folder that was current
    // then.
    ASSERT_EQ(::chdir("/"), 0);
#ifdef _WIN32
    // Windows gives the module's path in its plain form.
    EXPECT_EQ(ModuleFileName(a), std::string(ExtractFileDir(RTL_TEST_PKGA)) + "\\" + package);
#else
    // The folder is put in front of the name as given, so the "./" stays in the middle of the
    // path.
    EXPECT_EQ(ModuleFileName(a), std::string(ExtractFileDir(RTL_TEST_PKGA)) + "/./" + package);
#endif
    EXPECT_TRUE(FileExists(ModuleFileName(a)));
    UnloadPackage(a);
    // The working folder belongs to the whole process, so later tests need it put back.
    ASSERT_EQ(::chdir(ExtractFileDir(RTL_TEST_PKGA).c_str()), 0);
}

TEST_F(Packages, ExeFileNameInsideAPackageIsTheProgram) {
    const HMODULE a = LoadPackage(RTL_TEST_PKGA);
    const auto exeFileName =
        reinterpret_cast<const char* (*)()>(GetPackageProc(a, "PackageExeFileName"));
    ASSERT_NE(exeFileName, nullptr);
    // The code that answers runs inside the package, yet it has to give the program's path and not
    // its own library's.
    EXPECT_STREQ(exeFileName(), RTL_TEST_EXE);
    UnloadPackage(a);
}

TEST_F(Packages, GetPackageProcOnlyAnswersWithTheModulesOwnSymbols) {
    const HMODULE a = LoadPackage(RTL_TEST_PKGA);
    const HMODULE units = ModuleOfAddress(AddressInUnitLibrary());
    // The package links the unit library, so a lookup through its dependencies would find this.
#ifdef _WIN32
    ASSERT_NE(GetProcAddress(units, "UnitLibraryMarker"), nullptr);
#else
    // Shows that the symbol can be found in the process at all; otherwise the null expected from
    // the package below would prove nothing.
    ASSERT_NE(dlsym(RTLD_DEFAULT, "UnitLibraryMarker"), nullptr);
#endif
    EXPECT_EQ(GetPackageProc(a, "UnitLibraryMarker"), nullptr);
    // The library's own function (on Windows &UnitLibraryMarker here is this program's stub).
    void* marker = GetPackageProc(units, "UnitLibraryMarker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(ModuleOfAddress(marker), units);
    EXPECT_EQ(reinterpret_cast<int (*)()>(marker)(), UnitLibraryMarker());
    EXPECT_EQ(GetPackageProc(a, "NoSuchExport"), nullptr);
    // A null module gives a null answer and no exception.
    EXPECT_EQ(GetPackageProc(nullptr, "Initialize"), nullptr);
    UnloadPackage(a);
}

// A load that succeeds is undone at once and gives "loaded", which contains none of the fragments
// the callers look for, so an unexpected success fails their match. Exceptions other than
// EPackageError pass through and fail the test, which means the callers check the error's type as
// well as its text.
std::string MessageOfLoad(const std::string& file) {
    try {
        const HMODULE m = LoadPackage(file);
        UnloadPackage(m);
    } catch (const EPackageError& e) {
        return e.Message();
    }
    return "loaded";
}

#ifdef _WIN32
TEST_F(Packages, FilesThatAreNotPackages) {
    wchar_t temp[MAX_PATH] = {}, file[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // With 0 as the number, the system picks a unique name and creates the file, so the _wfopen
    // below opens an existing one.
    ASSERT_GT(GetTempFileNameW(temp, L"rtl", 0, file), 0u);
    const std::string path = Utf16ToAnsi(reinterpret_cast<const char16_t*>(file));
    FILE* f = _wfopen(file, L"w");
    ASSERT_NE(f, nullptr);
    std::fputs("this is text, not a library\n", f);
    std::fclose(f);
    // The system's reason comes with its number: 193, not a valid program.
    EXPECT_THAT(MessageOfLoad(path),
                AllOf(HasSubstr(path), HasSubstr("carregar"), HasSubstr("193")));
    DeleteFileW(file);

    EXPECT_THAT(MessageOfLoad("C:\\nonexistent\\nothing.dll"),
                AllOf(HasSubstr("C:\\nonexistent\\nothing.dll"), HasSubstr("126")));
    EXPECT_THAT(MessageOfLoad("C:\\\x81.dll"),
                HasSubstr("0x81"));  // the name itself does not convert
}
#else
TEST_F(Packages, FilesThatAreNotPackages) {
    char path[] = "/tmp/rtl-notalib-XXXXXX";
    // mkstemp writes the real name over the X's, so path has to be a writable array and is the
    // file's name from here on. fdopen takes over the descriptor, and fclose closes both.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* f = fdopen(fd, "w");
    std::fputs("this is text, not a library\n", f);
    std::fclose(f);
    EXPECT_THAT(MessageOfLoad(path), AllOf(HasSubstr(path), HasSubstr("carregar")));
    std::remove(path);

    EXPECT_THAT(MessageOfLoad("/nonexistent/libnothing.so"),
                AllOf(HasSubstr("/nonexistent/libnothing.so"), HasSubstr("No such file")));
    EXPECT_THAT(MessageOfLoad("/tmp/\x81.so"),
                HasSubstr("0x81"));  // the name itself does not convert
}
#endif

TEST_F(Packages, AnExportThatOnlyADependencyHasIsMissing) {
    // The file can be mapped, and the load fails only when Finalize is looked up in the package
    // itself. The mapping made for that lookup has to be gone afterwards.
    EXPECT_THAT(MessageOfLoad(RTL_TEST_MISSING),
                AllOf(HasSubstr(RTL_TEST_MISSING), HasSubstr("Finalize")));
    EXPECT_FALSE(IsLoaded(RTL_TEST_MISSING));
}

TEST_F(Packages, AFailingUnitUndoesTheLoad) {
    EXPECT_THAT(MessageOfLoad(RTL_TEST_FAILING),
                AllOf(HasSubstr(RTL_TEST_FAILING), HasSubstr("unidade quebrada")));
    // Failing logs its start before it throws and gets no "fin" line, since a unit that did not
    // finish starting is not stopped. Shared had started, so it is stopped again.
    EXPECT_THAT(UnitLog(), ElementsAre("init Shared", "init Failing", "fin Shared"));
    EXPECT_FALSE(IsLoaded(RTL_TEST_FAILING));
    // The failed load returned no handle, so the list is searched by file name.
    for (const TLibModule& m : Modules()) EXPECT_NE(m.FileName, RTL_TEST_FAILING);
}

TEST_F(Packages, UnloadingSomethingThatIsNotALoadedPackage) {
    // Being a module of the process is not enough: the program itself was not loaded by
    // LoadPackage, so its handle is refused like a null one.
    EXPECT_THROW(UnloadPackage(MainInstance()), EPackageError);
    EXPECT_THROW(UnloadPackage(nullptr), EPackageError);
}

TEST_F(Packages, ResourcesAndVersionByModuleHandle) {
    const HMODULE a = LoadPackage(RTL_TEST_PKGA);
    const HMODULE b = LoadPackage(RTL_TEST_PKGB);
    EXPECT_EQ(Registered(a)->ResInstance, a);
    // Both packages hold a resource of the same type and name, so the handle alone decides which
    // text comes back.
    EXPECT_EQ(Text(LoadResource(a, "TEXT", "GREETING")), "Hello from A\n");
    EXPECT_EQ(Text(LoadResource(b, "TEXT", "GREETING")), "Hello from B\n");
    EXPECT_FALSE(HasResource(b, "VERSION", "1"));

    const TVersionInfo v = ReadVersionInfo(a);
    EXPECT_EQ(v.Major, 6);
    EXPECT_EQ(v.Minor, 25);
    EXPECT_EQ(v.Release, 11);
    EXPECT_EQ(v.Build, 0);
    EXPECT_EQ(v.FileVersion, "6.25.11.0");
    EXPECT_EQ(v.ProductVersion, "6.25.11.0");
    EXPECT_EQ(v.VersionText, "6.25.011");
    EXPECT_EQ(v.Language, "pt-BR");
    EXPECT_EQ(v.CodePage, 1252);
    EXPECT_EQ(v.Strings.size(), 2u);
    EXPECT_EQ(v.Strings.at("CompanyName"), "Loja Exemplo Ltda.");
    EXPECT_EQ(v.Strings.at("FileDescription"),
              "Pacote de teste: cota\xE7\xF5"
              "es");  // read as 1252
    UnloadPackage(b);
    UnloadPackage(a);
}

#ifdef _WIN32
// A file beside a module under its resource module's name is mapped for its resources alone:
// its code never runs (here a DllMain that leaves a mark), and what it lacks comes from the module.
TEST_F(Packages, AResourceModuleIsMappedForItsResourcesAloneAndRunsNothing) {
    const std::string language = rtl::detail::ResourceLanguage();
    // Without a language there is no suffix to name a resource module with, so there is nothing to
    // test.
    if (language.empty()) GTEST_SKIP() << "the user's locale is the invariant one";
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    // The process number in the folder's name keeps suites that run at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::path(temp) /
        ("cot-resource-module-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path package = folder / "rtltest_translated.dll";
    // A resource module is named after the whole package file, extension included, plus a dot and
    // the language. Both files have to be in place before LoadPackage.
    const std::filesystem::path planted = folder / ("rtltest_translated.dll." + language);
    std::filesystem::copy_file(RTL_TEST_PKGB, package);
    std::filesystem::copy_file(RTL_TEST_PLANTED, planted);

    const HMODULE m = LoadPackage(Utf16ToAnsi(package.u16string()));
    const HMODULE res = FindResourceHInstance(m);
    EXPECT_NE(res, m);
    EXPECT_EQ(ModuleFileName(res), Utf16ToAnsi(planted.u16string()));
    // The planted module was chosen, as the checks above show, but has no such text, so the lookup
    // falls back to the package, a copy of B.
    EXPECT_EQ(Text(LoadResource(m, "TEXT", "GREETING")), "Hello from B\n");
    UnloadPackage(m);
    // Looked for after the unload, so that a mark left at any time while the file was mapped would
    // be seen.
    EXPECT_FALSE(std::filesystem::exists(planted.wstring() + L".loaded"));
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(folder, ec);
}
#else
TEST_F(Packages, TheLocalisedResourceModuleIsChosenByTheUsersLanguage) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* package;
        const char* suffix;  // of the resource module chosen, "" for the package itself
        const char* greeting;
    };
    // A null leaves the variable unset. The language is tried in full and then without its
    // country: pt_PT finds neither file beside package A, which then serves itself, but finds .pt
    // beside B. In "pt_BR.UTF-8@x" the encoding and the modifier are dropped before the search,
    // and .pt is again the file found beside B.
    const Case cases[] = {
        {"pt_BR.UTF-8", nullptr, nullptr, RTL_TEST_PKGA, ".pt_BR", "Olá de A\n"},
        {nullptr, "pt_BR.UTF-8", "C", RTL_TEST_PKGA, ".pt_BR", "Olá de A\n"},
        {nullptr, nullptr, "pt_BR", RTL_TEST_PKGA, ".pt_BR", "Olá de A\n"},
        {"C", "pt_BR.UTF-8", "pt_BR.UTF-8", RTL_TEST_PKGA, "",
         "Hello from A\n"},  // LC_ALL comes first
        {"pt_PT.UTF-8", nullptr, nullptr, RTL_TEST_PKGA, "",
         "Hello from A\n"},  // neither .pt_PT nor .pt
        {"pt_PT.UTF-8", nullptr, nullptr, RTL_TEST_PKGB, ".pt", "Olá de B (pt)\n"},
        {"pt_BR.UTF-8@x", nullptr, nullptr, RTL_TEST_PKGB, ".pt", "Olá de B (pt)\n"},
        {nullptr, nullptr, nullptr, RTL_TEST_PKGA, "", "Hello from A\n"},
    };
    for (const Case& c : cases) {
        // Has to come before LoadPackage, since the entry read right after the load already holds
        // the resource module that was chosen.
        SetLanguage(c.all, c.messages, c.lang);
        const HMODULE m = LoadPackage(c.package);
        const auto entry = Registered(m);
        ASSERT_TRUE(entry.has_value());
        const std::string resourceFile = std::string(c.package) + c.suffix;
        if (*c.suffix == '\0') {
            EXPECT_EQ(entry->ResInstance, m) << c.package << " " << (c.all ? c.all : "-");
        } else {
            EXPECT_NE(entry->ResInstance, m);
            EXPECT_EQ(ModuleFileName(entry->ResInstance), resourceFile);
        }
        EXPECT_EQ(FindResourceHInstance(m), entry->ResInstance);
        EXPECT_EQ(Text(LoadResource(m, "TEXT", "GREETING")), c.greeting) << resourceFile;
        if (std::string(c.package) ==
            RTL_TEST_PKGA) {  // what the resource module lacks comes from the module
            EXPECT_EQ(ReadVersionInfo(m).VersionText, "6.25.011");
        }
        UnloadPackage(m);
        // The resource module goes away together with its package. With an empty suffix this
        // checks the package itself.
        EXPECT_FALSE(IsLoaded(resourceFile)) << resourceFile;
    }
}
#endif

// The unit table protocol alone, with tables built here.
std::vector<std::string> g_log;
// The unit functions take no arguments, so they report through the global g_log.
void InitX() {
    g_log.emplace_back("init X");
}
void FinX() {
    g_log.emplace_back("fin X");
}
void InitY() {
    g_log.emplace_back("init Y");
}
void FinY() {
    g_log.emplace_back("fin Y");
}
void InitZ() {
    g_log.emplace_back("init Z");
}
void FinZ() {
    g_log.emplace_back("fin Z");
}
// While both are false, F behaves like any other unit.
bool g_failInit = false, g_failFin = false;
// Logs before it throws, so the log shows that the start was attempted.
void InitFails() {
    g_log.emplace_back("init F");
    if (g_failInit) throw EConvertError("init F");
}
void FinFails() {
    g_log.emplace_back("fin F");
    if (g_failFin) throw EConvertError("fin F");
}
const TPackageUnit X{"X", InitX, FinX}, Y{"Y", InitY, FinY}, Z{"Z", InitZ, FinZ};
// A unit may have neither function. It leaves no trace in the log, and the tables that list it
// must work as if it were not there.
const TPackageUnit Silent{"Silent", nullptr, nullptr};
const TPackageUnit F{"F", InitFails, FinFails};

class UnitTables : public ::testing::Test {
protected:
    void SetUp() override {
        // This clears the log and the switches but not the unit counts, so each test has to
        // finalise the tables it initialised.
        g_log.clear();
        g_failInit = g_failFin = false;
    }
};

TEST_F(UnitTables, ForwardThenBackwardWithSharedUnitsCounted) {
    const TPackageUnit* const first[] = {&X, &Silent, &Y};
    const TPackageUnit* const second[] = {&Y, &Z};
    // The first table starts X and Y; the second finds Y up, counts it a second time and starts Z.
    // Finalising the first runs backward: Y drops from two to one and stays, then X stops.
    // Finalising the second stops Z, then Y, whose count is now zero.
    const PackageInfoTable one{"one", 3, first}, two{"two", 2, second};
    InitializePackage(one);
    InitializePackage(two);
    FinalizePackage(one);
    FinalizePackage(two);
    FinalizePackage(two);  // not initialised any more: nothing
    EXPECT_THAT(g_log, ElementsAre("init X", "init Y", "init Z", "fin X", "fin Z", "fin Y"));
}

TEST_F(UnitTables, AFailedInitialisationUndoesWhatItDid) {
    const TPackageUnit* const units[] = {&X, &Y, &F, &Z};
    const PackageInfoTable table{"failing", 4, units};
    const TPackageUnit* const keepsY[] = {&Y};
    const PackageInfoTable other{"other", 1, keepsY};
    InitializePackage(other);
    g_failInit = true;
    // X starts, Y goes from one to two, and F throws. Undoing goes backward: Y returns to one
    // without stopping, and X stops. F gets no "fin" line, having never finished its start.
    EXPECT_THROW(InitializePackage(table), EConvertError);
    // Y stays up for the other table; X goes; Z never started.
    EXPECT_THAT(g_log, ElementsAre("init Y", "init X", "init F", "fin X"));
    g_log.clear();
    g_failInit = false;
    InitializePackage(table);  // not marked as initialised by the failed attempt
    // Y is missing from the log because the other table still holds it up.
    EXPECT_THAT(g_log, ElementsAre("init X", "init F", "init Z"));
    FinalizePackage(table);
    FinalizePackage(other);
}

TEST_F(UnitTables, AFailedFinalisationLetsTheOthersRun) {
    const TPackageUnit* const units[] = {&X, &F, &Y};
    const PackageInfoTable table{"t", 3, units};
    InitializePackage(table);
    g_failFin = true;
    // The backward pass is Y, F, X, and F throws in the middle. The error still reaches the
    // caller, but only after X has been stopped.
    EXPECT_THROW(FinalizePackage(table), EConvertError);
    EXPECT_THAT(g_log, ElementsAre("init X", "init F", "init Y", "fin Y", "fin F", "fin X"));
}

TEST_F(UnitTables, MalformedTables) {
    const TPackageUnit* const withNull[] = {&X, nullptr};
    const PackageInfoTable nullUnit{"nulls", 2, withNull}, negative{"negative", -1, withNull},
        noUnits{"none", 1, nullptr};
    // The three faults are a null among the units, a negative count, and a count of one with no
    // array behind it. Each message has to name its package.
    for (const PackageInfoTable* t : {&nullUnit, &negative, &noUnits}) {
        try {
            InitializePackage(*t);
            ADD_FAILURE() << t->PackageName;
        } catch (const EPackageError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(t->PackageName));
        }
    }
    // X comes first and is sound in two of these tables, yet it never started: a table is checked
    // as a whole before any of its units runs.
    EXPECT_THAT(g_log, IsEmpty());
}

}  // namespace
