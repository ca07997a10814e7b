#pragma once
// What the whole-process tests of pos-host share: a private runtime folder per test (so that
// tests running side by side never share a rate file), running pos-host there with a time
// limit, and reading the files it writes through the data library (tests/support/RateFile.h).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ChildProcess.h"
#include "tests/support/RateFile.h"

namespace e2e {

// The build's bin folder, where pos-host, the libraries and the module lie.
std::string BinDir();

// Whether a file of a bin folder is part of what a run needs: pos-host, cdstool, the shared
// libraries and the configuration files of this build, or the programs and DLLs of a Windows
// build's bin.
bool IsRuntimeFile(const std::string& name);

// Copies what a run needs from `bin` (this build's by default) into `dest`, flat. With
// hardLinks, links where the file system allows (cheap; the executable still sees `dest` as its
// folder), copies otherwise.
void CopyRuntime(const std::string& dest, bool hardLinks, const std::string& bin = BinDir());

// A runtime folder for one test, removed at the end. Made from a Windows build's bin, it holds
// pos-host.exe, which a test runs under wine (tests/e2e/WineSession.h).
class RuntimeFolder {
public:
    explicit RuntimeFolder(bool realCopy = false, const std::string& parent = "",
                           const std::string& bin = BinDir());
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    const std::string& path() const { return m_path; }
    const std::string& posHost() const { return m_posHost; }
    std::string rateFile() const { return m_path + "/cdsMoedas.cds"; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    std::string m_posHost;
};

inline constexpr std::chrono::seconds RunLimit{60};

// pos-host of the folder with the arguments; the environment is cleaned of what would make the
// run depend on the machine (LD_LIBRARY_PATH, POS_TECLADO, DISPLAY unless given).
ChildResult RunPosHost(const RuntimeFolder& folder, std::vector<std::string> args,
                       std::chrono::milliseconds limit = RunLimit, const std::string& display = "");
ChildProcess::Options PosHostEnvironment(const std::string& display);

// A run of pos-host as a test starts it: the command line and the environment, in the folder.
struct Launch {
    std::vector<std::string> argv;
    ChildProcess::Options options;
};
// How pos-host of a folder is started with `args`: natively, or under wine (WineSession).
using Launcher = std::function<Launch(const RuntimeFolder&, std::vector<std::string> args)>;
// Runs a launch to its end, or to the limit. A program whose wine failed to start
// (ChildResult::endedInWineStartUp) is started again, twice at most, with a line on stderr and
// one in the prefix's tally of start-up retries, which the end of the run checks
// (scripts/wine-prefix.sh stop); natively that ending never happens, so this is a plain run there.
ChildResult RunStarted(const Launch& launch, std::chrono::milliseconds limit);
// Adds a line to the tally of wine start-up retries of the launch's prefix (none natively).
void CountWineStartUpRetry(const Launch& launch, const std::string& what);
// pos-host of the folder run as it is (headless unless a display is given).
Launch NativeLaunch(const RuntimeFolder& folder, std::vector<std::string> args,
                    const std::string& display = "");

// A rate file read back by this build's cdstool (`cdstool to-json`), as another program on the
// machine would read it: the way the tests of a Windows build's pos-host show that the file is
// the same format on both systems. Records in file order; a file cdstool refuses throws, with
// its message.
std::vector<SavedRate> ReadRateFileWithCdsTool(const std::string& path);

// A saved record as a test expects it: dated today, with no original value.
struct ExpectedRate {
    std::string code;
    std::string name;
    std::string index;
    double rate;
};
// The sample store's three currencies with these rates, in the order the module asks for them
// (descending code).
std::vector<ExpectedRate> SampleStoreRates(double peso, double euro, double dolar);
// The records of a rate file (read in this process or by cdstool) are the expected ones, in
// order; the failures are the test's.
void ExpectSavedRates(const std::vector<SavedRate>& rates,
                      const std::vector<ExpectedRate>& expected);

// A parameters file with the three fields the module reads.
void WriteParametersFile(const std::string& path, const std::string& idEsquema);

// The JSON lines of a --trace run whose "call" is `call`.
std::vector<nlohmann::json> TraceLines(const std::string& err, const std::string& call);

}  // namespace e2e
