// A confirmed capture whose save fails, as a whole pos-host run: into a read-only folder, into a
// full disk, onto a rate-file path that a directory blocks (the write succeeds, the rename over
// the target fails) and onto a FIFO at that path (refused before anything is written). Each time
// the error is reported while the capture window stays, the earlier rate file is byte for byte as
// it was, no temporary file is left, and the Cancel button still closes the window: pos-host
// exits 1.
//
// The read-only folder and the full disk are tmpfs mounts made by the test, so they need root
// (CI runs as root); as another user the read-only folder is a folder without write permission,
// which root would ignore, and the full disk is skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/reliability/ReliabilitySupport.h"

using namespace e2e;
using namespace reliability;
namespace fs = std::filesystem;

namespace {

// The rates the earlier, successful capture saved, then the ones whose save must fail.
const std::vector<long> Earlier = {11, 12, 13};
const std::vector<long> Failing = {21, 22, 23};

// Where a case runs: its runtime folder and what it needs to stay alive around it.
struct Setting {
    std::unique_ptr<TmpfsMount> mount;  // destroyed after the folder
    std::unique_ptr<RuntimeFolder> folder;
    std::function<void()> restore;  // undoes what blocked the folder, before its removal
    ~Setting() {
        if (restore) restore();
        folder.reset();
        mount.reset();
    }
};

struct SaveFault {
    const char* what;
    bool earlierFile;  // an earlier capture saved before the fault is made
    // Without an earlier file: what stands at the rate file's name and must stay there.
    fs::file_type blocker;
    std::function<std::string()> skipWhy;   // empty: the case can run here
    std::function<void(Setting&)> prepare;  // makes the folder
    std::function<void(Setting&)> breakIt;  // makes the next save fail
};

void InTmpfs(Setting& s, std::size_t spare) {
    s.mount = std::make_unique<TmpfsMount>(RuntimeBytes() + spare);
    s.folder = std::make_unique<RuntimeFolder>(true, s.mount->path());
}

const SaveFault Faults[] = {
    {"read-only folder", true, fs::file_type::none, [] { return std::string(); },
     [](Setting& s) {
         if (geteuid() == 0)
             InTmpfs(s, 16u << 20);
         else
             s.folder = std::make_unique<RuntimeFolder>();
     },
     [](Setting& s) {
         if (s.mount) {
             s.mount->RemountReadOnly();
         } else {
             const std::string dir = s.folder->path();
             chmod(dir.c_str(), 0555);
             s.restore = [dir] { chmod(dir.c_str(), 0755); };
         }
     }},
    {"full disk", true, fs::file_type::none, [] { return TmpfsMount::Unavailable(); },
     [](Setting& s) { InTmpfs(s, 4u << 20); }, [](Setting& s) { s.mount->Fill(); }},
    {"rate-file path taken by a directory", false, fs::file_type::directory,
     [] { return std::string(); }, [](Setting& s) { s.folder = std::make_unique<RuntimeFolder>(); },
     [](Setting& s) { std::filesystem::create_directory(s.folder->rateFile()); }},
    // Refused before anything is written: a rename would put a plain file in the FIFO's place.
    {"rate-file path taken by a FIFO", false, fs::file_type::fifo, [] { return std::string(); },
     [](Setting& s) { s.folder = std::make_unique<RuntimeFolder>(); },
     [](Setting& s) { mkfifo(s.folder->rateFile().c_str(), 0600); }},
};

}  // namespace

class SaveFails : public ::testing::TestWithParam<SaveFault> {};

TEST_P(SaveFails, ErrorIsReportedEarlierFileStaysAndCancelStillCloses) {
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;
    const SaveFault& c = GetParam();
    if (const std::string why = c.skipWhy(); !why.empty()) GTEST_SKIP() << why;

    Setting s;
    c.prepare(s);
    RuntimeFolder& folder = *s.folder;
    const std::string packet = folder.file("packet.json");
    WriteFile(packet, ThreeCurrenciesJson);

    std::string earlier;
    if (c.earlierFile) {
        const ChildResult first = RunPosHost(folder, HeadlessArgs(packet, ConfirmingKeys(Earlier)));
        ASSERT_EQ(first.exitStatus, 0) << first.describe();
        earlier = ReadFile(folder.rateFile());
        ASSERT_FALSE(earlier.empty());
    }
    c.breakIt(s);

    // The rates and the confirmation; a snapshot while the error is reported, Enter on the
    // report, a snapshot of what stays, then the Cancel button.
    const std::string keys = ConfirmingKeys(Failing) + "{snap}{Enter}{snap}{click sbtCancelar}";
    const std::string snaps = MakeTempDir(fs::temp_directory_path().string(), "snaps-");
    const ChildResult r = RunPosHost(
        folder, HeadlessArgs(packet, keys, {"--trace", "--grace", "1", "--snapshots", snaps}));
    const std::vector<std::string> shots = FilesStartingWith(snaps, "snap-");
    RemoveTree(snaps);
    EXPECT_EQ(r.exitStatus, 1) << r.describe();
    EXPECT_FALSE(SanitizerReported(r.err)) << r.err;

    // The report names the file (the data library's "cannot write" text).
    const std::string said = r.out + r.err;
    EXPECT_NE(said.find("cdsMoedas.cds"), std::string::npos) << said;
    EXPECT_NE(said.find("gravar"), std::string::npos) << said;

    // While reported: the capture window and the report above it; afterwards the capture window
    // alone, whose Cancel button then ended the run.
    auto json = [&](const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& f : shots)
            if (f.rfind(prefix, 0) == 0 && f.size() > 5 && f.substr(f.size() - 5) == ".json")
                found.push_back(f);
        return found;
    };
    EXPECT_EQ(json("snap-001-").size(), 2u) << "the error was not reported in a window of its own";
    EXPECT_EQ(json("snap-002-"), std::vector<std::string>{"snap-002-1-frmOutrasMoedas.json"})
        << "the capture window did not stay alone after the report";

    // The question was asked and answered yes; nothing else went through Mensagem.
    const auto calls = TraceLines(r.err, "Mensagem");
    ASSERT_EQ(calls.size(), 1u) << r.err;
    EXPECT_EQ(calls[0]["result"], true);

    if (c.earlierFile) {
        EXPECT_EQ(ReadFile(folder.rateFile()), earlier) << "the earlier rate file was changed";
    } else {
        EXPECT_EQ(fs::symlink_status(folder.rateFile()).type(), c.blocker);
        if (c.blocker == fs::file_type::directory) {
            EXPECT_TRUE(std::filesystem::is_empty(folder.rateFile()));
        }
    }
    EXPECT_EQ(FilesStartingWith(folder.path(), "cdsMoedas.cds."), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFails, ::testing::ValuesIn(Faults), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// The folder's flush fails after the rename (tests/reliability/SaveShim.cpp, preloaded, makes it):
// the new rates are in place, so the run says they were saved, lists them, warns on stderr that
// their durability is not confirmed, and exits 0.
TEST(SaveDurability, AFailedFolderFlushIsASavedCaptureWithAWarning) {
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;
    RuntimeFolder folder;
    const std::string packet = folder.file("packet.json");
    WriteFile(packet, ThreeCurrenciesJson);
    std::vector<std::string> argv = HeadlessArgs(packet, ConfirmingKeys(Failing));
    argv.insert(argv.begin(), folder.posHost());
    const ChildResult r = ChildProcess::Run(
        argv, ShimmedEnvironment(folder, SAVE_SHIM, {{"COT_SHIM_FOLDER_FSYNC_FAILS", "1"}}),
        RunLimit);
    EXPECT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_NE(r.out.find("cotações gravadas"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("cdsMoedas.cds' foi gravado, mas não foi possível confirmar"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(SortedRates(folder.rateFile()), (std::vector<double>{21, 22, 23}));
    EXPECT_EQ(FilesStartingWith(folder.path(), "cdsMoedas.cds."), std::vector<std::string>{});
}
