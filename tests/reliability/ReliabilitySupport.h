#pragma once
// What the whole-process reliability tests share, on top of tests/e2e's runtime folders and
// child processes: whether the pieces they drive are built, a payment-type packet of three
// foreign currencies, the keys that confirm a given set of rates, and the rates a file holds.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/PosHostFixture.h"

namespace reliability {

// Empty when pos-host and the module are in bin; otherwise why the test must skip.
std::string MissingPieces();

// Three foreign currencies (codes 001, 004, 009) and two other payment types, as pos-host's
// --packet JSON.
inline constexpr const char* ThreeCurrenciesJson = R"([
  {"CDFILIAL": "0001", "CDTIPORECE": "001", "NMTIPORECE": "DOLAR AMERICANO", "IDTIPORECE": "6", "CDINDICE": "USD"},
  {"CDFILIAL": "0001", "CDTIPORECE": "002", "NMTIPORECE": "DINHEIRO", "IDTIPORECE": "1"},
  {"CDFILIAL": "0001", "CDTIPORECE": "004", "NMTIPORECE": "EURO", "IDTIPORECE": "6", "CDINDICE": "EUR"},
  {"CDFILIAL": "0001", "CDTIPORECE": "005", "NMTIPORECE": "CARTAO", "IDTIPORECE": "2"},
  {"CDFILIAL": "0001", "CDTIPORECE": "009", "NMTIPORECE": "PESO ARGENTINO", "IDTIPORECE": "6", "CDINDICE": "ARS"}
])";

// The operator types each rate (whole numbers, so that no locale matters) with Enter, in the
// order asked, then confirms with Enter ("Sim" is the question's default).
std::string ConfirmingKeys(const std::vector<long>& rates);

// pos-host's arguments for a headless capture of `packetFile` driven by `keys`.
std::vector<std::string> HeadlessArgs(const std::string& packetFile, const std::string& keys,
                                      std::vector<std::string> extra = {});

// pos-host's environment for a run in `folder`, with the library `shim` preloaded and the
// variables that steer it (tests/reliability/SaveShim.cpp).
ChildProcess::Options ShimmedEnvironment(const e2e::RuntimeFolder& folder, const std::string& shim,
                                         const std::map<std::string, std::string>& settings);

// The VRCOTACAO values of a rate file, sorted; throws what the data library throws for a file
// that is not a whole table.
std::vector<double> SortedRates(const std::string& rateFile);

// A tmpfs of `bytes` mounted on a fresh folder for one test; root only. Unmounted (lazily, so a
// folder still in use cannot keep it) and removed when destroyed.
class TmpfsMount {
public:
    // Empty when the mount worked; otherwise why not (not root, no permission).
    static std::string Unavailable();
    explicit TmpfsMount(std::size_t bytes);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    const std::string& path() const { return m_path; }
    void RemountReadOnly();
    // Writes a filler file until the file system is full: every later write fails for space.
    void Fill();

private:
    std::string m_path;
};

// The bytes of what a run needs from bin (what e2e::CopyRuntime copies).
std::size_t RuntimeBytes();

// True when a sanitizer wrote a report into the output.
bool SanitizerReported(const std::string& err);

// Names in a folder that start with `prefix` (the temporary files of a save: "cdsMoedas.cds.").
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix);

}  // namespace reliability
