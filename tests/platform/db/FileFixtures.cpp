/*
 * Gives the file tests their scratch folders, sample tables, raw file access and injected faults.
 * Paths travel as 1252 text and become the system's own form only where a stream or
 * std::filesystem needs them. FaultyCalls fills one process-wide FaultState and installs the
 * faulty call table in AtomicFile; those calls consult the state and report each write through
 * CountWrite. The state has no lock and a single slot, so two FaultyCalls must not overlap.
 */
#include "tests/platform/db/FileFixtures.h"

#include <fstream>
#include <random>
#include <utility>

#include "platform/db/AtomicFile.h"
#include "platform/rtl/EInOutError.h"
#include "platform/rtl/Paths.h"

namespace fs = std::filesystem;

namespace dbtest {

fs::path NativePath(const AnsiString& file) {
#ifdef _WIN32
    const std::u16string utf16 = AnsiToUtf16(file);
    return fs::path(std::wstring(utf16.begin(), utf16.end()));
#else
    return fs::path(AnsiToUtf8(file));
#endif
}

namespace {

AnsiString AnsiOf(const fs::path& path) {
#ifdef _WIN32
    const std::wstring wide = path.wstring();
    return Utf16ToAnsi(std::u16string(wide.begin(), wide.end()));
#else
    return Utf8ToAnsi(path.string());
#endif
}

}  // namespace

TempDir::TempDir() {
#ifdef _WIN32
    const char* stem = "db-arquivos-\xE7-";
#else
    const char* stem = "db-arquivos-";
#endif
    std::random_device random;
    // create_directory returns false for a folder that already exists, so a name clash draws new
    // numbers; other failures throw.
    do {
        native = fs::temp_directory_path() /
                 NativePath(stem + std::to_string(random()) + "-" + std::to_string(random()));
    } while (!fs::create_directory(native));
    path = AnsiOf(native);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(native, ec);
}

// Joined as texts: a name the system cannot take is the caller's to try.
AnsiString TempDir::File(const char* name) const {
    return path + PathDelim + name;
}

std::vector<AnsiString> TempDir::Names() const {
    std::vector<AnsiString> names;
    for (const auto& entry : fs::directory_iterator(native))
        names.push_back(AnsiOf(entry.path().filename()));
    return names;
}

std::vector<AnsiString> TempDir::Temporaries() const {
    std::vector<AnsiString> found;
    for (const AnsiString& name : Names())
        if (name.find(".tmp-") != AnsiString::npos) found.push_back(name);
    return found;
}

Bytes ReadBytes(const AnsiString& file) {
    std::ifstream in(NativePath(file), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const AnsiString& file, const std::string& text) {
    std::ofstream(NativePath(file), std::ios::binary) << text;
}

void Fill(RateTable& t, char tag, int count) {
    t.ds->CreateDataSet();
    for (int i = 0; i < count; ++i) {
        t.ds->Append();
        // Codes repeat every 100 rows: with tag 'A', rows 5 and 105 both get "A5", while their
        // names stay distinct.
        t.code->SetAsString(AnsiString(1, tag) + std::to_string(i % 100));
        t.name->SetAsString("MOEDA N\xDAMERO " + std::to_string(i));
        t.rate->SetAsFloat(i * 0.5);
        t.ds->Post();
    }
}

std::string SaveError(TClientDataSet& ds, const AnsiString& file) {
    try {
        ds.SaveToFile(file);
    } catch (const EInOutError& e) {
        return e.Message();
    }
    return "no error";
}

std::string ReadError(const AnsiString& file, std::size_t limit) {
    try {
        return "read " + std::to_string(db::AtomicFile::Read(file, limit).size()) + " bytes";
    } catch (const EInOutError& e) {
        return e.Message();
    }
}

namespace detail {

FaultState& TheFault() {
    static FaultState state;
    return state;
}

void CountWrite() {
    FaultState& state = TheFault();
    // The slot is emptied before the call runs, so a save made inside the call does not run it
    // again.
    if (state.atFirstWrite) std::exchange(state.atFirstWrite, {})();
    // Counted before the write itself, so the first write sees 1 and the second 2.
    ++state.writes;
}

}  // namespace detail

FaultyCalls::FaultyCalls(Fault fault, int error) {
    detail::TheFault() = {fault, error, 0, {}};
    db::AtomicFile::SetCallsForTesting(&detail::FaultyCallTable());
}

// Destroy the old instance before making its replacement, or this would uninstall the new one's
// table and clear its fault.
FaultyCalls::~FaultyCalls() {
    db::AtomicFile::SetCallsForTesting(nullptr);
    detail::TheFault() = {};
}

int FaultyCalls::Writes() {
    return detail::TheFault().writes;
}

void FaultyCalls::AtFirstWrite(std::function<void()> call) {
    detail::TheFault().atFirstWrite = std::move(call);
}

}  // namespace dbtest
