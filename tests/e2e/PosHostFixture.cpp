/*
 * Sets up a private folder with pos-host and what it needs, describes a run there as a Launch,
 * runs it through ChildProcess and turns the files and trace it leaves into values a test can
 * compare. A native run goes from NativeLaunch, which takes its environment from
 * PosHostEnvironment, to ChildProcess::Run; RunStarted takes a ready Launch and repeats it when
 * wine itself failed to start. Rate files are read back by running cdstool and compared by
 * ExpectSavedRates with a list such as SampleStoreRates builds.
 */
#include "tests/e2e/PosHostFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/DateUtils.h"

namespace fs = std::filesystem;

namespace e2e {

std::string BinDir() {
    return COT_BIN_DIR;
}

bool IsRuntimeFile(const std::string& name) {
    // The test programs of a Windows build (*_tests.exe, probes) are left out with the rest.
    static const std::regex runtime(
        R"(^(pos-host|cdstool)(\.exe)?$|\.so(\.[0-9.]+)?$|\.dll$|\.(conf|xml|ttf|fon)$)");
    // The program names are anchored at both ends, the other alternatives only at the end:
    // libz.so.1 and fonts.conf pass by their endings, while pos-host_tests.exe matches nothing.
    return std::regex_search(name, runtime);
}

void CopyRuntime(const std::string& dest, bool hardLinks, const std::string& bin) {
    fs::create_directories(dest);
    for (const auto& entry : fs::directory_iterator(bin)) {
        if (!entry.is_regular_file() || !IsRuntimeFile(entry.path().filename().string())) continue;
        const fs::path target = fs::path(dest) / entry.path().filename();
        std::error_code ec;
        if (hardLinks) {
            // A link that cannot be made, as across file systems, is no error: the copy below
            // takes over. A linked file shares its content with the one in bin, so a test that
            // alters a runtime file in place needs a folder made with realCopy.
            fs::create_hard_link(entry.path(), target, ec);
            if (!ec) continue;
        }
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    if (!FileExistsAt(dest + "/pos-host") && !FileExistsAt(dest + "/pos-host.exe"))
        throw std::runtime_error("CopyRuntime: no pos-host in " + bin);
}

RuntimeFolder::RuntimeFolder(bool realCopy, const std::string& parent, const std::string& bin) {
    // Under the build folder by default: the same file system as bin, so hard links work.
    const std::string where = parent.empty() ? bin + "/../e2e-runs" : parent;
    m_path = MakeTempDir(where, "run-");
    CopyRuntime(m_path, !realCopy, bin);
    m_posHost = m_path + (FileExistsAt(m_path + "/pos-host.exe") ? "/pos-host.exe" : "/pos-host");
}

RuntimeFolder::~RuntimeFolder() {
    RemoveTree(m_path);
}

// An empty display takes the inherited DISPLAY away, and a given one replaces it. workDir is left
// empty, so a caller that wants the run to start in the folder sets it, as NativeLaunch does.
ChildProcess::Options PosHostEnvironment(const std::string& display) {
    ChildProcess::Options o;
    o.unsetEnv = {"LD_LIBRARY_PATH", "POS_TECLADO", "LD_PRELOAD"};
    if (display.empty())
        o.unsetEnv.push_back("DISPLAY");
    else
        o.env["DISPLAY"] = display;
    // Under the sanitizers, on a real display: the fast unwinder stops inside cairo (built
    // without frame pointers) before cairo_fill, so the suppression of cairo's pending xlib upload
    // (tests/lsan.supp) would match only now and then. The full unwinder is slower; only the runs
    // on a display, where that upload exists, ask for it.
    if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && !display.empty())
        o.env["ASAN_OPTIONS"] = std::string(asan) + ":fast_unwind_on_malloc=0";
    return o;
}

Launch NativeLaunch(const RuntimeFolder& folder, std::vector<std::string> args,
                    const std::string& display) {
    // The program goes first as a full path, since execve does not search PATH.
    args.insert(args.begin(), folder.posHost());
    Launch launch{std::move(args), PosHostEnvironment(display)};
    launch.options.workDir = folder.path();
    return launch;
}

ChildResult RunPosHost(const RuntimeFolder& folder, std::vector<std::string> args,
                       std::chrono::milliseconds limit, const std::string& display) {
    Launch launch = NativeLaunch(folder, std::move(args), display);
    return ChildProcess::Run(std::move(launch.argv), std::move(launch.options), limit);
}

std::vector<SavedRate> ReadRateFileWithCdsTool(const std::string& path) {
    const ChildResult r =
        ChildProcess::Run({BinDir() + "/cdstool", "to-json", path}, {}, std::chrono::seconds(20));
    // A time-out ends here too, because it leaves exitStatus at -1.
    if (r.exitStatus != 0)
        throw std::runtime_error("cdstool cannot read " + path + ": " + r.describe());
    const nlohmann::json table = nlohmann::json::parse(r.out);
    std::vector<SavedRate> rates;
    for (const nlohmann::json& record : table.at("records")) {
        SavedRate rate;
        // The three texts become empty when their key is absent, whereas at() throws for a record
        // without a rate or a date.
        rate.code = record.value("CDTIPORECE", "");
        rate.name = record.value("NMTIPORECE", "");
        rate.index = record.value("CDINDICE", "");
        rate.rate = record.at("VRCOTACAO").get<double>();
        // An absent VRORIG and a null one count alike as no original value.
        rate.origEmpty = !record.contains("VRORIG") || record.at("VRORIG").is_null();
        int year = 0, month = 0, day = 0;
        const std::string date = record.at("DTCOTACAO").get<std::string>();
        // All three numbers must convert: "2024-03-05" gives 2024, 3 and 5, while "2024-03"
        // converts two and throws.
        if (std::sscanf(date.c_str(), "%d-%d-%d", &year, &month, &day) != 3)
            throw std::runtime_error("cdstool gave the date \"" + date + "\" in " + path);
        rate.date = EncodeDate(year, month, day);
        rates.push_back(rate);
    }
    return rates;
}

std::vector<ExpectedRate> SampleStoreRates(double peso, double euro, double dolar) {
    return {{"012", "PESO ARGENTINO", "ARS", peso},
            {"011", "EURO", "EUR", euro},
            {"010", "DOLAR AMERICANO", "USD", dolar}};
}

void ExpectSavedRates(const std::vector<SavedRate>& rates,
                      const std::vector<ExpectedRate>& expected) {
    // A failed ASSERT returns from this function, so the loop never indexes past the end of rates.
    // The calling test goes on, with the failure recorded.
    ASSERT_EQ(rates.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(rates[i].code, expected[i].code);
        EXPECT_EQ(rates[i].name, expected[i].name);
        EXPECT_EQ(rates[i].index, expected[i].index);
        // Allows a difference of a few units in the last place, so a rate need not match bit for
        // bit after its trip through the file.
        EXPECT_DOUBLE_EQ(rates[i].rate, expected[i].rate);
        EXPECT_TRUE(rates[i].origEmpty);
        EXPECT_DOUBLE_EQ(rates[i].date, Date());
    }
}

void WriteParametersFile(const std::string& path, const std::string& idEsquema) {
    TClientDataSet table(nullptr);
    table.FieldDefs().Add("DisplayOK", ftBoolean);
    // The fields must all be defined before CreateDataSet, which builds the empty table from them.
    // Append then opens the single record and Post stores it, ready for SaveToFile.
    table.FieldDefs().Add("IDTIPODISP", ftString, 1);
    table.FieldDefs().Add("IDESQUEMA", ftString, 10);
    table.CreateDataSet();
    table.Append();
    table.FieldByName("DisplayOK").SetAsBoolean(false);
    table.FieldByName("IDTIPODISP").SetAsString("0");
    table.FieldByName("IDESQUEMA").SetAsString(idEsquema);
    table.Post();
    table.SaveToFile(path);
}

std::vector<nlohmann::json> TraceLines(const std::string& err, const std::string& call) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        // stderr mixes trace lines with plain messages, so only lines that begin with a brace are
        // parsed.
        if (line.rfind("{", 0) != 0) continue;
        // With exceptions off, a malformed line gives a discarded value, which is_object() then
        // rejects, so a cut-off line is skipped instead of failing the test.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("call", "") == call) lines.push_back(j);
    }
    return lines;
}

void CountWineStartUpRetry(const Launch& launch, const std::string& what) {
    // Looks only at what the launch itself sets: a WINEPREFIX merely inherited by this process
    // does not count, and nothing is printed or tallied then.
    const auto prefix = launch.options.env.find("WINEPREFIX");
    if (prefix == launch.options.env.end()) return;
    std::fprintf(stderr, "%s\n", what.c_str());
    // One line per retry, appended whole: runs side by side share the tally.
    std::ofstream(prefix->second + "/.cotacoes-retries", std::ios::app) << what + "\n"
                                                                        << std::flush;
}

ChildResult RunStarted(const Launch& launch, std::chrono::milliseconds limit) {
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        // Run takes its arguments by value, so the launch stays intact for another attempt, and
        // each attempt gets the whole limit anew.
        ChildResult r = ChildProcess::Run(launch.argv, launch.options, limit);
        // A wine failure at attempt 1 or 2 is tallied and repeated; the third result is returned
        // whatever it is, so a caller can still receive wine's failure. A time-out is never
        // repeated, as endedInWineStartUp() excludes it.
        if (!r.endedInWineStartUp() || attempt == attempts) return r;
        // Finds the Windows program for the message: the first argument ending in .exe with
        // something before it. For wine, /run/pos-host.exe, --headless that is /run/pos-host.exe;
        // without one, the first argument is named.
        const auto exe = std::find_if(launch.argv.begin(), launch.argv.end(), [](const auto& a) {
            return a.size() > 4 && a.compare(a.size() - 4, 4, ".exe") == 0;
        });
        CountWineStartUpRetry(launch, "wine could not start " +
                                          (exe != launch.argv.end() ? *exe : launch.argv.front()) +
                                          " (" + WineStartUpFailure + "): started again");
    }
}

}  // namespace e2e
