// The packages of a Windows build (scripts/package-windows.sh, which make windows runs): the
// distribution folder, its zip, its installer under wine's msiexec, and signing. A Linux program
// of the Linux build, run by the Windows build's ctest with that build's folder and its run's
// prefix:
//
//   build/bin/packaging_wine build-win build-win/wineprefix   # after make windows, prefix up
//
// Hazards: the installer tests install into the run's prefix (the drive C: of every Windows test
// of the run) and must leave it as they found it; one installer test runs at a time, since a
// product is installed once per machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/WineSession.h"
#include "tests/support/FindProgram.h"
#include "tests/support/TestWatchdog.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// The Windows build's folder, as main was given it.
std::string& WindowsBuild() {
    static std::string build;
    return build;
}

std::string DistFolder() {
    return WindowsBuild() + "/dist";
}

std::string Distribution() {
    return DistFolder() + "/Cotacoes";
}

// The one package of `extension` (".zip", ".msi") that make windows left in dist/.
std::string PackageIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) found.push_back(entry.path().string());
    if (found.size() != 1)
        throw std::runtime_error("expected one " + extension + " in " + folder + ", found " +
                                 std::to_string(found.size()));
    return found.front();
}

// A value of the Windows build's CMake cache (the cross toolchain's own objdump, say).
std::string Cached(const std::string& name) {
    std::istringstream cache(ReadFile(WindowsBuild() + "/CMakeCache.txt"));
    const std::regex entry("^" + name + ":[A-Z]+=(.*)$");
    std::smatch m;
    for (std::string line; std::getline(cache, line);)
        if (std::regex_match(line, m, entry)) return m[1];
    throw std::runtime_error(name + " is not in the cache of " + WindowsBuild());
}

ChildResult RunTool(std::vector<std::string> argv, ChildProcess::Options options = {}) {
    return ChildProcess::Run(std::move(argv), std::move(options), std::chrono::seconds(120));
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The files of a folder, by name (not recursive: the packages are flat).
std::set<std::string> FilesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

bool IsBinary(const std::string& name) {
    const std::string ext = Lower(fs::path(name).extension().string());
    return ext == ".exe" || ext == ".dll";
}

// `objdump -p`'s and `-h`'s views of a PE file.
std::string Objdump(const std::string& flag, const std::string& file) {
    const ChildResult r = RunTool({Cached("CMAKE_OBJDUMP"), flag, file});
    if (r.exitStatus != 0)
        throw std::runtime_error("objdump " + flag + " " + file + ": " + r.describe());
    return r.out;
}

std::vector<std::string> ImportsOf(const std::string& file) {
    std::vector<std::string> dlls;
    const std::regex dllName(R"(DLL Name: (\S+))");
    const std::string table = Objdump("-p", file);
    for (std::sregex_iterator m(table.begin(), table.end(), dllName), end; m != end; ++m)
        dlls.push_back((*m)[1]);
    return dlls;
}

// Whether the system has a DLL of that name (wine's system32 stands for Windows's).
bool IsSystemDll(const std::string& prefix, const std::string& dll) {
    for (const auto& entry : fs::directory_iterator(prefix + "/drive_c/windows/system32"))
        if (Lower(entry.path().filename().string()) == Lower(dll)) return true;
    return false;
}

// A Unix path as a Windows program under wine names it (the drive Z: is the Unix root).
std::string WindowsPath(const std::string& path) {
    std::string p = "Z:" + fs::absolute(path).lexically_normal().string();
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

const std::string CaptureKeys = "4{Enter}5,5{Enter}6{Enter}{Enter}";

void ExpectCaptureSaved(const ChildResult& r, const std::string& rateFile) {
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ASSERT_TRUE(FileExistsAt(rateFile)) << rateFile << "\n" << r.describe();
    ExpectSavedRates(ReadRateFileWithCdsTool(rateFile), SampleStoreRates(4, 5.5, 6));
}

}  // namespace

// The folder holds what runs and nothing more: the two programs, every DLL they or the module
// load (and no other), each stripped, and the faces the UI library adds. Every DLL they import
// is in the folder or the system's. Its zip is the same files, and runs wherever it is unpacked.
TEST(DistributionFolder, HoldsWhatRunsStrippedAndItsZipRunsAnywhere) {
    const std::string folder = Distribution();
    const std::set<std::string> files = FilesOf(folder);
    std::set<std::string> programs, libraries, others;
    for (const std::string& name : files) {
        if (Lower(fs::path(name).extension().string()) == ".exe")
            programs.insert(name);
        else if (IsBinary(name))
            libraries.insert(name);
        else
            others.insert(name);
    }
    EXPECT_EQ(programs, (std::set<std::string>{"cdstool.exe", "pos-host.exe"}));
    EXPECT_EQ(others, (std::set<std::string>{"tahoma.ttf", "tahomabd.ttf", "vgafix.fon"}));

    // From the programs and the module that a host loads by name, through the import tables.
    std::set<std::string> reached;
    std::vector<std::string> pending(programs.begin(), programs.end());
    pending.push_back("OutrasMoedas.dll");
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!reached.insert(name).second) continue;
        for (const std::string& dll : ImportsOf(folder + "/" + name)) {
            if (files.count(dll))
                pending.push_back(dll);
            else
                EXPECT_TRUE(IsSystemDll(WineTarget().prefix, dll))
                    << name << " imports " << dll
                    << ", which is neither in the folder nor the system's";
        }
    }
    for (const std::string& dll : libraries)
        EXPECT_TRUE(reached.count(dll)) << dll << " is in the folder, but nothing loads it";
    for (const std::string& name : reached)
        EXPECT_EQ(Objdump("-h", folder + "/" + name).find(".debug"), std::string::npos)
            << name << " is not stripped";

    const std::string zip = PackageIn(DistFolder(), ".zip");
    const std::string unpacked = MakeTempDir(WindowsBuild() + "/e2e-runs", "unzip-");
    ASSERT_EQ(RunTool({FindProgram("unzip"), "-q", zip, "-d", unpacked}).exitStatus, 0) << zip;
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(unpacked))
        top.insert(entry.path().filename().string());
    EXPECT_EQ(top, std::set<std::string>{"Cotacoes"}) << "the zip holds the folder alone";
    const std::string copy = unpacked + "/Cotacoes";
    EXPECT_EQ(FilesOf(copy), files);
    for (const std::string& name : files)
        EXPECT_TRUE(ReadFile(copy + "/" + name) == ReadFile(folder + "/" + name)) << name;

    const WineSession wine(WineTarget().prefix);
    const ChildResult r = wine.runProgram(
        copy + "/pos-host.exe", {"--headless", "--locale", "pt_BR.UTF-8", "--keys", CaptureKeys});
    ExpectCaptureSaved(r, copy + "/cdsMoedas.cds");
    RemoveTree(unpacked);
}

// The installer, as a store's technician runs it: installed without questions, a capture run
// from the installed folder saves its rates there, and an uninstall takes the product away and
// leaves the store's files (the rate file, the parameters file) as they were.
struct InstallCase {
    const char* what;
    const char* installDir;      // "" for the installer's own choice
    const char* expectedFolder;  // in the prefix's drive C:
};

class Installer : public testing::TestWithParam<InstallCase> {
protected:
    void SetUp() override {
        msi = WindowsPath(PackageIn(DistFolder(), ".msi"));
        const std::string drive = WineTarget().prefix + "/drive_c/";
        folder = drive + GetParam().expectedFolder;
        made = drive + fs::path(GetParam().expectedFolder).begin()->string();
        // What a run cut short may have left: the product installed, its folder.
        msiexec({"/x", msi, "/qn"});
        RemoveTree(made);
    }
    void TearDown() override {
        msiexec({"/x", msi, "/qn"});
        RemoveTree(made);
    }

    ChildResult msiexec(std::vector<std::string> args) const {
        return wine.runProgram("msiexec", std::move(args));
    }

    WineSession wine{WineTarget().prefix};
    std::string msi;
    std::string folder;
    std::string made;  // the topmost folder the install made
};

TEST_P(Installer, InstallsAFolderWhereACaptureSavesAndItsUninstallKeepsTheStoresFiles) {
    const InstallCase& c = GetParam();
    std::vector<std::string> install = {"/i", msi, "/qn"};
    if (*c.installDir) install.push_back(std::string("INSTALLDIR=") + c.installDir);
    const ChildResult installed = msiexec(install);
    ASSERT_EQ(installed.exitStatus, 0) << installed.describe();
    ASSERT_EQ(FilesOf(folder), FilesOf(Distribution())) << folder;
    for (const std::string& name : FilesOf(Distribution()))
        EXPECT_TRUE(ReadFile(folder + "/" + name) == ReadFile(Distribution() + "/" + name)) << name;

    // Started by its Windows path, as a shortcut starts it, from another working folder.
    std::string program = std::string("C:\\") + c.expectedFolder + "\\pos-host.exe";
    std::replace(program.begin(), program.end(), '/', '\\');
    WriteParametersFile(folder + "/PARAMETROSQLA.CDS", "3");
    const ChildResult r =
        wine.runProgram(program, {"--headless", "--locale", "pt_BR.UTF-8", "--keys", CaptureKeys});
    ExpectCaptureSaved(r, folder + "/cdsMoedas.cds");
    const std::string rates = ReadFile(folder + "/cdsMoedas.cds");
    const std::string parameters = ReadFile(folder + "/PARAMETROSQLA.CDS");

    const ChildResult removed = msiexec({"/x", msi, "/qn"});
    ASSERT_EQ(removed.exitStatus, 0) << removed.describe();
    EXPECT_EQ(FilesOf(folder), (std::set<std::string>{"PARAMETROSQLA.CDS", "cdsMoedas.cds"}));
    EXPECT_TRUE(ReadFile(folder + "/cdsMoedas.cds") == rates);
    EXPECT_TRUE(ReadFile(folder + "/PARAMETROSQLA.CDS") == parameters);
}

INSTANTIATE_TEST_SUITE_P(Folders, Installer,
                         testing::Values(InstallCase{"default", "", "Cotacoes"},
                                         InstallCase{"chosen", "C:\\PDV\\Cotacoes",
                                                     "PDV/Cotacoes"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Signing: with a certificate every program and library is signed, in the folder, in its zip
// and in its installer, and so is the installer; without one nothing is. A throwaway
// self-signed certificate made here stands for the store's.
class Signing : public testing::Test {
protected:
    void SetUp() override {
        dir = MakeTempDir(WindowsBuild() + "/e2e-runs", "sign-");
        const ChildResult key = RunTool(
            {FindProgram("openssl"), "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
             "-subj", "/CN=Cotacoes teste", "-addext", "extendedKeyUsage=codeSigning", "-keyout",
             dir + "/key.pem", "-out", dir + "/cert.pem"});
        ASSERT_EQ(key.exitStatus, 0) << key.describe();
        const ChildResult pfx =
            RunTool({FindProgram("openssl"), "pkcs12", "-export", "-inkey", dir + "/key.pem", "-in",
                     dir + "/cert.pem", "-out", dir + "/cert.pfx", "-passout", "pass:" + password});
        ASSERT_EQ(pfx.exitStatus, 0) << pfx.describe();
    }
    void TearDown() override { RemoveTree(dir); }

    // scripts/package-windows.sh into `out` with these SIGN_ variables.
    ChildResult Package(const std::string& out, std::map<std::string, std::string> env) const {
        ChildProcess::Options o;
        o.env = std::move(env);
        o.unsetEnv = {"SIGN_PFX", "SIGN_PASS"};
        for (const auto& [name, value] : o.env)
            o.unsetEnv.erase(std::remove(o.unsetEnv.begin(), o.unsetEnv.end(), name),
                             o.unsetEnv.end());
        return RunTool(
            {FindProgram("bash"), std::string(COT_SOURCE_DIR) + "/scripts/package-windows.sh",
             WindowsBuild(), out},
            std::move(o));
    }

    // osslsigncode's verdict on a file, against the throwaway certificate alone.
    ChildResult Verify(const std::string& file) const {
        return RunTool(
            {FindProgram("osslsigncode"), "verify", "-CAfile", dir + "/cert.pem", "-in", file});
    }

    // The programs and libraries of the folder, of its zip and of its installer, unpacked.
    std::vector<std::string> ShippedBinaries(const std::string& out) const {
        const std::string unzipped = out + "/unzipped", extracted = out + "/extracted";
        if (RunTool({FindProgram("unzip"), "-q", PackageIn(out, ".zip"), "-d", unzipped})
                    .exitStatus != 0 ||
            RunTool({FindProgram("msiextract"), "-C", extracted, PackageIn(out, ".msi")})
                    .exitStatus != 0)
            throw std::runtime_error("cannot unpack the packages in " + out);
        std::vector<std::string> files;
        for (const std::string& root : {out + "/Cotacoes", unzipped, extracted})
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (entry.is_regular_file() && IsBinary(entry.path().string()))
                    files.push_back(entry.path().string());
        return files;
    }

    std::string dir;
    const std::string password = "senha de teste";
};

TEST_F(Signing, SignsEveryProgramAndLibraryEverywhereTheyShipAndTheInstaller) {
    const std::string out = dir + "/signed";
    const ChildResult r = Package(out, {{"SIGN_PFX", dir + "/cert.pfx"}, {"SIGN_PASS", password}});
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_EQ(r.out.find(password), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find(password), std::string::npos) << r.err;

    std::vector<std::string> files = ShippedBinaries(out);
    // The folder's, the zip's and the installer's: three of each.
    EXPECT_EQ(files.size(), 3 * (FilesOf(Distribution()).size() - 3));
    files.push_back(PackageIn(out, ".msi"));
    for (const std::string& file : files) {
        const ChildResult v = Verify(file);
        EXPECT_EQ(v.exitStatus, 0) << file << "\n" << v.describe();
    }
}

TEST_F(Signing, IsNotDoneByDefault) {
    for (const std::string& name : {std::string("pos-host.exe"), std::string("OutrasMoedas.dll")}) {
        const ChildResult v = Verify(Distribution() + "/" + name);
        EXPECT_NE(v.exitStatus, 0) << name << "\n" << v.describe();
        EXPECT_NE(v.describe().find("No signature found"), std::string::npos) << v.describe();
    }
}

// A signing that was asked for and cannot be done leaves no package behind: an unsigned one
// would ship as if signed.
struct SigningFault {
    const char* what;
    const char* pfx;  // relative to the test's folder; "" for none
    const char* pass;
    const char* message;
};

class SigningRefused : public Signing, public testing::WithParamInterface<SigningFault> {};

TEST_P(SigningRefused, StopsAndLeavesNoPackage) {
    const SigningFault& c = GetParam();
    const std::string out = dir + "/out";
    std::map<std::string, std::string> env = {{"SIGN_PASS", c.pass}};
    if (*c.pfx) env["SIGN_PFX"] = dir + "/" + c.pfx;
    const ChildResult r = Package(out, env);
    EXPECT_NE(r.exitStatus, 0) << r.describe();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.describe();
    for (const char* extension : {".zip", ".msi"})
        EXPECT_THROW(PackageIn(out, extension), std::exception) << extension;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SigningRefused,
    testing::Values(SigningFault{"wrong_password", "cert.pfx", "outra senha", "signing"},
                    SigningFault{"no_certificate_file", "missing.pfx", "senha", "is no file"},
                    SigningFault{"password_without_certificate", "", "senha", "SIGN_PFX is not"}),
    [](const auto& info) { return std::string(info.param.what); });

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s [GoogleTest options] WINDOWS_BUILD WINEPREFIX\n", argv[0]);
        return 2;
    }
    WindowsBuild() = fs::absolute(argv[1]).lexically_normal().string();
    const std::string prefix = fs::absolute(argv[2]).lexically_normal().string();
    if (!fs::is_regular_file(Distribution() + "/pos-host.exe")) {
        std::fprintf(stderr, "%s: no distribution folder in %s (make windows makes it)\n", argv[0],
                     DistFolder().c_str());
        return 2;
    }
    if (!fs::is_regular_file(prefix + "/.cotacoes-ready")) {
        std::fprintf(stderr, "%s: the prefix %s is not set up (scripts/wine-prefix.sh start)\n",
                     argv[0], prefix.c_str());
        return 2;
    }
    SetWineTarget({Distribution(), prefix});
    TestWatchdog::Install();
    return RUN_ALL_TESTS();
}
