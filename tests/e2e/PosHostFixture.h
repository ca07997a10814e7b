#pragma once
// What the whole-process tests of pos-host share: a private runtime folder per test (so that
// tests running side by side never share a rate file), running pos-host there with a time
// limit, and reading the files it writes through the data library (tests/support/RateFile.h).
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ChildProcess.h"
#include "tests/support/RateFile.h"

namespace e2e {

// The build's bin folder, where pos-host, the libraries and the module lie.
std::string BinDir();

// Copies what a run needs (pos-host, cdstool, every shared library, the configuration files)
// from bin into `dest`, flat. With hardLinks, links where the file system allows (cheap; the
// executable still sees `dest` as its folder), copies otherwise.
void CopyRuntime(const std::string& dest, bool hardLinks);

// A runtime folder for one test, removed at the end.
class RuntimeFolder {
public:
    explicit RuntimeFolder(bool realCopy = false, const std::string& parent = "");
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string posHost() const { return m_path + "/pos-host"; }
    std::string rateFile() const { return m_path + "/cdsMoedas.cds"; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline constexpr std::chrono::seconds RunLimit{60};

// pos-host of the folder with the arguments; the environment is cleaned of what would make the
// run depend on the machine (LD_LIBRARY_PATH, POS_TECLADO, DISPLAY unless given).
ChildResult RunPosHost(const RuntimeFolder& folder, std::vector<std::string> args,
                       std::chrono::milliseconds limit = RunLimit, const std::string& display = "");
ChildProcess::Options PosHostEnvironment(const std::string& display);

// A parameters file with the three fields the module reads.
void WriteParametersFile(const std::string& path, const std::string& idEsquema);

// The JSON lines of a --trace run whose "call" is `call`.
std::vector<nlohmann::json> TraceLines(const std::string& err, const std::string& call);

}  // namespace e2e
