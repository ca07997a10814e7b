// Files: round trips, and the atomic replace under every fault we can cause, as root too.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/db/AtomicFile.h"
#include "platform/db/EDatabaseError.h"
#include "platform/rtl/EInOutError.h"
#include "tests/platform/db/DbFixtures.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using db::AtomicFile;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        char pattern[] = "/tmp/dbfileXXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    AnsiString File(const char* name) const { return (path / name).string(); }
};

Bytes readBytes(const AnsiString& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) found.push_back(entry.path().filename());
    }
    return found;
}

// A table of `count` rates whose codes start with `tag`.
void fill(dbtest::RateTable& t, char tag, int count) {
    t.ds->CreateDataSet();
    for (int i = 0; i < count; ++i) {
        t.ds->Append();
        t.code->SetAsString(AnsiString(1, tag) + std::to_string(i % 100));
        t.name->SetAsString("MOEDA N\xDAMERO " + std::to_string(i));
        t.rate->SetAsFloat(i * 0.5);
        t.ds->Post();
    }
}

std::string saveError(TClientDataSet& ds, const AnsiString& file) {
    try {
        ds.SaveToFile(file);
    } catch (const EInOutError& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace

TEST(Files, SaveAndLoadRoundTrip) {
    TempDir dir;
    dbtest::RateTable t;
    fill(t, 'A', 3);
    t.ds->SaveToFile(dir.File("cdsMoedas.cds"));
    const OleVariant saved = t.ds->Data();
    EXPECT_EQ(readBytes(dir.File("cdsMoedas.cds")), saved.AsBytes());

    dbtest::RateTable declared;
    declared.ds->LoadFromFile(dir.File("cdsMoedas.cds"));
    EXPECT_EQ(declared.ds->RecordCount(), 3);
    EXPECT_EQ(declared.code->AsString(), "A0");  // on the first record

    TClientDataSet dynamic(nullptr);
    dynamic.LoadFromFile(dir.File("cdsMoedas.cds"));
    EXPECT_EQ(dynamic.FieldCount(), 4);
    EXPECT_EQ(dynamic.Data(), saved);
    EXPECT_TRUE(temporaries(dir.path).empty());
}

TEST(Files, LoadErrorsNameTheFile) {
    TempDir dir;
    TClientDataSet ds(nullptr);
    ds.SetName("cdsParametrosQla");
    const AnsiString missing = dir.File("PARAMETROSQLA.CDS");
    try {
        ds.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "N\xE3o foi poss\xEDvel ler o arquivo '" + missing + "': " + std::strerror(ENOENT));
    }
    std::ofstream(missing) << "not a packet";
    try {
        ds.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsParametrosQla: Arquivo '" + missing +
                                   "': Pacote de dados inv\xE1lido no byte 0: identificador inv\xE1lido: n\xE3o \xE9 um pacote de dados");
    }
    EXPECT_THROW(ds.LoadFromFile(dir.path.string()), EInOutError);  // a directory
    EXPECT_FALSE(ds.Active());
}

TEST(Files, SaveWhereNoFileCanBeCreated) {
    // A path below a regular file fails for root as well, unlike a directory without write
    // permission.
    TempDir dir;
    std::ofstream(dir.File("plain")) << "x";
    dbtest::RateTable t;
    fill(t, 'A', 1);
    const AnsiString target = dir.File("plain") + "/cdsMoedas.cds";
    EXPECT_EQ(saveError(*t.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(ENOTDIR));
    const AnsiString directory = dir.path.string();
    EXPECT_EQ(saveError(*t.ds, directory), "N\xE3o foi poss\xEDvel gravar o arquivo '" + directory + "': " + std::strerror(EISDIR));
    EXPECT_EQ(temporaries(dir.path).size(), 0u);
}

namespace {

// Replaceable system calls that fail the way a case asks.
struct Fault {
    enum Kind { None, OpenFails, WriteFails, WriteShortThenFails, WriteOneByte, WriteNothing, FsyncFails, CloseFails, RenameFails };
    static inline Kind kind = None;
    static inline int error = 0;
    static inline int writes = 0;

    static int open(const char* p, int f, unsigned m) {
        if (kind == OpenFails) return errno = error, -1;
        return AtomicFile::SystemCalls().open(p, f, m);
    }
    static long write(int fd, const void* d, std::size_t n) {
        ++writes;
        switch (kind) {
        case WriteFails: return errno = error, -1;
        case WriteShortThenFails:
            if (writes > 1) return errno = error, -1;
            return AtomicFile::SystemCalls().write(fd, d, n / 2);
        case WriteOneByte: return AtomicFile::SystemCalls().write(fd, d, 1);
        case WriteNothing: return 0;
        default: return AtomicFile::SystemCalls().write(fd, d, n);
        }
    }
    static int fsync(int fd) {
        if (kind == FsyncFails) return errno = error, -1;
        return AtomicFile::SystemCalls().fsync(fd);
    }
    static int close(int fd) {
        const int rc = AtomicFile::SystemCalls().close(fd);
        if (kind == CloseFails) return errno = error, -1;
        return rc;
    }
    static int rename(const char* a, const char* b) {
        if (kind == RenameFails) return errno = error, -1;
        return AtomicFile::SystemCalls().rename(a, b);
    }
};

const AtomicFile::Calls faultyCalls{Fault::open, Fault::write, Fault::fsync, Fault::close, Fault::rename,
                                    [](const char* p) { return AtomicFile::SystemCalls().unlink(p); }};

struct FaultyCallsInstalled {
    FaultyCallsInstalled() { AtomicFile::SetCallsForTesting(&faultyCalls); }
    ~FaultyCallsInstalled() {
        AtomicFile::SetCallsForTesting(nullptr);
        Fault::kind = Fault::None;
    }
};

}  // namespace

TEST(Files, EveryFailedStepLeavesTheEarlierFileAsItWas) {
    const struct {
        const char* name;
        Fault::Kind kind;
        int error;
    } cases[] = {
        {"cannot create", Fault::OpenFails, EACCES},
        {"full disk", Fault::WriteFails, ENOSPC},
        {"short write, then an error", Fault::WriteShortThenFails, EIO},
        {"a write that takes nothing", Fault::WriteNothing, ENOSPC},
        {"fsync", Fault::FsyncFails, EIO},
        {"close", Fault::CloseFails, EDQUOT},
        {"rename", Fault::RenameFails, EXDEV},
    };
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable before;
    fill(before, 'A', 5);
    before.ds->SaveToFile(target);
    const Bytes earlier = readBytes(target);
    dbtest::RateTable after;
    fill(after, 'B', 500);

    FaultyCallsInstalled faulty;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fault::kind = c.kind;
        Fault::error = c.error;
        Fault::writes = 0;
        EXPECT_EQ(saveError(*after.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(c.error));
        EXPECT_EQ(readBytes(target), earlier);
        EXPECT_TRUE(temporaries(dir.path).empty());
    }
    // Short writes that make progress are no failure: the file comes out whole.
    Fault::kind = Fault::WriteOneByte;
    Fault::writes = 0;
    after.ds->SaveToFile(target);
    EXPECT_EQ(readBytes(target), after.ds->Data().AsBytes());
    EXPECT_GT(Fault::writes, 1000);
}

TEST(Files, FullDiskOnARealFileSystem) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir dir;
    const std::string mountPoint = (dir.path / "tiny").string();
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    const AnsiString target = mountPoint + "/cdsMoedas.cds";
    dbtest::RateTable small;
    fill(small, 'A', 10);
    small.ds->SaveToFile(target);
    const Bytes earlier = readBytes(target);
    dbtest::RateTable big;
    fill(big, 'B', 4000);  // well over the 64 KiB of the file system
    EXPECT_EQ(saveError(*big.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(ENOSPC));
    EXPECT_EQ(readBytes(target), earlier);
    EXPECT_TRUE(temporaries(mountPoint).empty());

    // Read-only: creation fails for root too.
    ASSERT_EQ(::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0) << std::strerror(errno);
    EXPECT_EQ(saveError(*small.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(EROFS));
    EXPECT_EQ(readBytes(target), earlier);
}

TEST(Files, TemporariesOfDeadProcessesAreCleanedUp) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // its pid is now free: a process that died mid-save
    const std::string stale = "cdsMoedas.cds.tmp-" + std::to_string(child) + "-0000beef";
    const std::string running = "cdsMoedas.cds.tmp-" + std::to_string(::getppid()) + "-0000cafe";
    const std::string otherTarget = "outro.cds.tmp-" + std::to_string(child) + "-0000beef";
    for (const auto& name : {stale, running, otherTarget}) std::ofstream(dir.path / name) << "half";
    dbtest::RateTable t;
    fill(t, 'A', 1);
    t.ds->SaveToFile(dir.File("cdsMoedas.cds"));
    EXPECT_FALSE(fs::exists(dir.path / stale));
    EXPECT_TRUE(fs::exists(dir.path / running));
    EXPECT_TRUE(fs::exists(dir.path / otherTarget));
}

TEST(Files, KilledInTheMiddleOfSavesTheFileIsAlwaysOneTableWhole) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable a, b;
    fill(a, 'A', 100);
    fill(b, 'B', 1000);
    const Bytes packetA = a.ds->Data().AsBytes();
    const Bytes packetB = b.ds->Data().AsBytes();
    a.ds->SaveToFile(target);

    // Kills spread over a few whole cycles of the child's loop, however fast this build runs.
    const auto started = std::chrono::steady_clock::now();
    b.ds->SaveToFile(dir.File("probe.cds"));
    a.ds->SaveToFile(dir.File("probe.cds"));
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    fs::remove(dir.path / "probe.cds");
    std::mt19937 random(20240315);
    std::uniform_int_distribution<long> delay(0, 3 * cycle.count() + 1000);  // microseconds
    int sawA = 0, sawB = 0, killedMidSave = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    int rounds = 0;
    for (; rounds < 300 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (;;) {
                    b.ds->SaveToFile(target);
                    a.ds->SaveToFile(target);
                }
            } catch (...) {
            }
            ::_exit(3);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself: " << status;

        const Bytes now = readBytes(target);
        ASSERT_TRUE(now == packetA || now == packetB) << "round " << rounds << ": " << now.size() << " bytes";
        (now == packetA ? sawA : sawB)++;
        if (!temporaries(dir.path).empty()) ++killedMidSave;
        TClientDataSet loaded(nullptr);
        loaded.LoadFromFile(target);
        ASSERT_EQ(loaded.RecordCount(), now == packetA ? 100 : 1000);
    }
    EXPECT_GE(rounds, 50);
    // Kills landed in the middle of saves (a temporary was left), and both tables were seen.
    EXPECT_GT(killedMidSave, 0);
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    std::printf("%d rounds: old table %d, new table %d, killed mid-save %d\n", rounds, sawA, sawB, killedMidSave);
    // The killed children's temporaries go with the next save.
    a.ds->SaveToFile(target);
    EXPECT_TRUE(temporaries(dir.path).empty());
}
