// Files: round trips, and the atomic replace under every fault we can cause, as root too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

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
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path().filename());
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
        EXPECT_EQ(e.Message(), "N\xE3o foi poss\xEDvel ler o arquivo '" + missing +
                                   "': " + std::strerror(ENOENT));
    }
    std::ofstream(missing) << "not a packet";
    try {
        ds.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsParametrosQla: Arquivo '" + missing +
                                   "': Pacote de dados inv\xE1lido no byte 0: identificador "
                                   "inv\xE1lido: n\xE3o \xE9 um pacote de dados");
    }
    EXPECT_THROW(ds.LoadFromFile(dir.path.string()), EInOutError);  // a directory
    EXPECT_FALSE(ds.Active());
}

TEST(Files, ReadRefusesWhatIsNoFileOrTooLargeBeforeReadingIt) {
    TempDir dir;
    const auto readError = [](const AnsiString& file, std::size_t limit) -> std::string {
        try {
            return "read " + std::to_string(AtomicFile::Read(file, limit).size()) + " bytes";
        } catch (const EInOutError& e) {
            return e.Message();
        }
    };
    const AnsiString lead = "N\xE3o foi poss\xEDvel ler o arquivo '";
    const std::size_t limit = std::size_t(1) << 20;
    std::ofstream(dir.File("exact"), std::ios::binary) << std::string(limit, 'x');
    std::ofstream(dir.File("over"), std::ios::binary) << std::string(limit + 1, 'x');
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct Case {
        AnsiString file;
        std::string expected;
    } cases[] = {
        {dir.File("exact"), "read 1048576 bytes"},  // the limit itself is allowed
        {dir.File("over"),
         lead + dir.File("over") + "': arquivo grande demais (o limite \xE9 de 1 MiB)"},
        // Nobody writes the FIFO: opening it for reading would wait for ever.
        {dir.File("fifo"), lead + dir.File("fifo") + "': n\xE3o \xE9 um arquivo comum"},
        {"/dev/zero", lead + "/dev/zero': n\xE3o \xE9 um arquivo comum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // In a child with an alarm: a read that blocks fails the case instead of the suite.
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(5);
            const std::string got = readError(c.file, limit);
            if (::write(out[1], got.data(), got.size()) < 0) ::_exit(2);
            ::_exit(0);
        }
        ::close(out[1]);
        std::string got;
        char buffer[512];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the read blocked";
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Files, SaveWhereNoFileCanBeCreated) {
    // A path below a regular file fails for root as well, unlike a directory without write
    // permission.
    TempDir dir;
    std::ofstream(dir.File("plain")) << "x";
    dbtest::RateTable t;
    fill(t, 'A', 1);
    const AnsiString target = dir.File("plain") + "/cdsMoedas.cds";
    EXPECT_EQ(saveError(*t.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" + target +
                                            "': " + std::strerror(ENOTDIR));
    const AnsiString directory = dir.path.string();
    EXPECT_EQ(saveError(*t.ds, directory), "N\xE3o foi poss\xEDvel gravar o arquivo '" + directory +
                                               "': " + std::strerror(EISDIR));
    EXPECT_EQ(temporaries(dir.path).size(), 0u);
}

namespace {

// Replaceable system calls that fail the way a case asks.
struct Fault {
    enum Kind {
        None,
        OpenFails,
        WriteFails,
        WriteShortThenFails,
        WriteOneByte,
        WriteNothing,
        FsyncFails,
        FolderFsyncFails,
        CloseFails,
        RenameFails
    };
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
            case WriteFails:
                return errno = error, -1;
            case WriteShortThenFails:
                if (writes > 1) return errno = error, -1;
                return AtomicFile::SystemCalls().write(fd, d, n / 2);
            case WriteOneByte:
                return AtomicFile::SystemCalls().write(fd, d, 1);
            case WriteNothing:
                return 0;
            default:
                return AtomicFile::SystemCalls().write(fd, d, n);
        }
    }
    static int fsync(int fd) {
        struct stat st {};
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        if (kind == FsyncFails || (kind == FolderFsyncFails && folder)) return errno = error, -1;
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

const AtomicFile::Calls faultyCalls{
    Fault::open,
    Fault::write,
    Fault::fsync,
    Fault::close,
    Fault::rename,
    [](const char* p) { return AtomicFile::SystemCalls().unlink(p); },
    AtomicFile::SystemCalls().flock};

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
        EXPECT_EQ(saveError(*after.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" +
                                                    target + "': " + std::strerror(c.error));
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

namespace {

// A 64 KiB tmpfs, a disk that fills at once; detached when it goes. Needs root.
class TinyTmpfs {
public:
    explicit TinyTmpfs(const fs::path& where) : m_path(where.string()) {
        fs::create_directory(m_path);
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!m_mounted) m_error = std::strerror(errno);
    }
    ~TinyTmpfs() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    TinyTmpfs(const TinyTmpfs&) = delete;
    TinyTmpfs& operator=(const TinyTmpfs&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }

private:
    std::string m_path;
    bool m_mounted = false;
    std::string m_error;
};

}  // namespace

TEST(Files, FullDiskOnARealFileSystem) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir dir;
    const TinyTmpfs tiny(dir.path / "tiny");
    if (!tiny.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tiny.error();
    const std::string& mountPoint = tiny.path();

    const AnsiString target = mountPoint + "/cdsMoedas.cds";
    dbtest::RateTable small;
    fill(small, 'A', 10);
    small.ds->SaveToFile(target);
    const Bytes earlier = readBytes(target);
    dbtest::RateTable big;
    fill(big, 'B', 4000);  // well over the 64 KiB of the file system
    EXPECT_EQ(saveError(*big.ds, target),
              "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(ENOSPC));
    EXPECT_EQ(readBytes(target), earlier);
    EXPECT_TRUE(temporaries(mountPoint).empty());

    // Read-only: creation fails for root too.
    ASSERT_EQ(::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    EXPECT_EQ(saveError(*small.ds, target),
              "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(EROFS));
    EXPECT_EQ(readBytes(target), earlier);
}

TEST(Files, AFailedFolderFlushAfterTheRenameIsASaveWithAWarning) {
    // The rename has put the new table in place; only its durability is unknown. Saying "not
    // saved" would be false, so the save returns and warns.
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable before, after;
    fill(before, 'A', 2);
    fill(after, 'B', 3);
    before.ds->SaveToFile(target);

    std::vector<AtomicFile::Outcome> seen;
    Bytes observedBytes;
    AtomicFile::SetObserver(
        [&](const AtomicFile::Outcome& o, const std::uint8_t* d, std::size_t n) {
            seen.push_back(o);
            observedBytes.assign(d, d + n);
        });
    FaultyCallsInstalled faulty;
    Fault::kind = Fault::FolderFsyncFails;
    Fault::error = EIO;
    EXPECT_NO_THROW(after.ds->SaveToFile(target));
    AtomicFile::SetObserver({});
    EXPECT_EQ(readBytes(target), after.ds->Data().AsBytes());
    EXPECT_EQ(observedBytes, after.ds->Data().AsBytes());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].durable);
    EXPECT_EQ(seen[0].warning, "Aviso: o arquivo '" + target +
                                   "' foi gravado, mas n\xE3o foi poss\xEDvel confirmar que a "
                                   "grava\xE7\xE3o resiste a uma "
                                   "queda de energia: " +
                                   std::strerror(EIO));
    EXPECT_TRUE(temporaries(dir.path).empty());

    // Without an observer the warning still reaches someone: the process's stderr.
    testing::internal::CaptureStderr();
    const AtomicFile::Outcome direct =
        AtomicFile::Replace(target, observedBytes.data(), observedBytes.size());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(direct.durable);
    EXPECT_NE(err.find("foi gravado, mas"), std::string::npos) << err;

    // A folder that cannot be flushed at all is the file system's limit, not a warning.
    Fault::error = EINVAL;
    EXPECT_TRUE(AtomicFile::Replace(target, observedBytes.data(), observedBytes.size()).durable);
}

TEST(Files, LeftoversOfEarlierSavesGoBeforeAnythingIsWritten) {
    // Under the folder's lock every temporary of the same file is a leftover, whatever pid its
    // name carries: a live pid may be a process of another namespace that died long ago.
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::vector<std::string> leftovers = {
        "cdsMoedas.cds.tmp-" + std::to_string(child) + "-0000beef",        // its pid is free
        "cdsMoedas.cds.tmp-" + std::to_string(::getppid()) + "-0000cafe",  // a running pid
        "cdsMoedas.cds.tmp-garbage",
    };
    const std::string otherTarget = "outro.cds.tmp-" + std::to_string(child) + "-0000beef";
    for (const auto& name : leftovers) std::ofstream(dir.path / name) << "half";
    std::ofstream(dir.path / otherTarget) << "half";

    static fs::path* watched = nullptr;
    static std::vector<std::string>* atFirstWrite = nullptr;
    std::vector<std::string> found;
    fs::path folder = dir.path;
    watched = &folder;
    atFirstWrite = &found;
    static const AtomicFile::Calls watching{
        AtomicFile::SystemCalls().open,
        [](int fd, const void* d, std::size_t n) {
            if (atFirstWrite->empty()) {
                for (const auto& e : fs::directory_iterator(*watched))
                    atFirstWrite->push_back(e.path().filename());
            }
            return AtomicFile::SystemCalls().write(fd, d, n);
        },
        AtomicFile::SystemCalls().fsync,
        AtomicFile::SystemCalls().close,
        AtomicFile::SystemCalls().rename,
        AtomicFile::SystemCalls().unlink,
        AtomicFile::SystemCalls().flock};
    AtomicFile::SetCallsForTesting(&watching);
    dbtest::RateTable t;
    fill(t, 'A', 1);
    t.ds->SaveToFile(dir.File("cdsMoedas.cds"));
    AtomicFile::SetCallsForTesting(nullptr);

    for (const auto& name : leftovers) {
        EXPECT_EQ(std::count(found.begin(), found.end(), name), 0)
            << name << " was still there at the first write";
        EXPECT_FALSE(fs::exists(dir.path / name)) << name;
    }
    EXPECT_TRUE(fs::exists(dir.path / otherTarget))
        << "another file's temporary is not ours to judge";
}

TEST(Files, ALeftoverCannotKeepAFullDiskFull) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir dir;
    const TinyTmpfs tiny(dir.path / "tiny");
    if (!tiny.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << tiny.error();
    const std::string& mountPoint = tiny.path();
    const AnsiString target = mountPoint + "/cdsMoedas.cds";
    // What a save killed on a full disk leaves: a temporary that takes all the space.
    {
        std::ofstream leftover(mountPoint + "/cdsMoedas.cds.tmp-99999-deadbeef", std::ios::binary);
        const std::string block(4096, 'x');
        while (leftover.write(block.data(), block.size()) && leftover.flush()) {
        }
    }
    dbtest::RateTable t;
    fill(t, 'A', 20);
    EXPECT_EQ(saveError(*t.ds, target), "no error");
    EXPECT_EQ(readBytes(target), t.ds->Data().AsBytes());
    EXPECT_TRUE(temporaries(mountPoint).empty());
}

namespace {

// A writer in another process that holds the folder's lock with its temporary written, as any
// writer of this library does, until told to finish (rename) through a pipe. Its temporary's
// name carries a pid that means nothing here, as one from another PID namespace would.
class WriterInAnotherProcess {
public:
    WriterInAnotherProcess(const fs::path& dir, const Bytes& contents, bool finishes) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            if (folder < 0 || ::flock(folder, LOCK_EX) != 0) ::_exit(10);
            const fs::path temporary = dir / "cdsMoedas.cds.tmp-999999-0000feed";
            std::ofstream(temporary, std::ios::binary)
                .write(reinterpret_cast<const char*>(contents.data()),
                       static_cast<std::streamsize>(contents.size()));
            char c = 'r';
            if (::write(ready[1], &c, 1) != 1) ::_exit(11);
            if (!finishes) ::pause();
            if (::read(go[0], &c, 1) != 1) ::_exit(12);
            ::_exit(::rename(temporary.c_str(), (dir / "cdsMoedas.cds").c_str()) == 0 ? 0 : 13);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char c;
        if (::read(ready[0], &c, 1) != 1) throw std::runtime_error("the writer did not start");
        ::close(ready[0]);
    }
    ~WriterInAnotherProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_go);
    }
    // Lets it rename its temporary over the file; its exit status (0: the rename worked).
    int Finish() {
        char c = 'g';
        if (::write(m_go, &c, 1) != 1) return -1;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
};

}  // namespace

TEST(Files, SavesIntoOneFolderWaitForEachOtherAndTheLastWinsWhole) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable theirs, mine;
    fill(theirs, 'T', 30);
    fill(mine, 'M', 40);
    WriterInAnotherProcess writer(dir.path, theirs.ds->Data().AsBytes(), true);

    std::atomic<bool> done{false};
    std::string error;
    std::thread saving([&] {
        error = saveError(*mine.ds, target);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the save did not wait for the writer holding the folder";
    EXPECT_TRUE(fs::exists(dir.path / "cdsMoedas.cds.tmp-999999-0000feed"))
        << "a live writer's temporary was removed";
    EXPECT_EQ(writer.Finish(), 0) << "the other writer could not put its table in place";
    saving.join();
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(readBytes(target), mine.ds->Data().AsBytes());
    EXPECT_TRUE(temporaries(dir.path).empty());
}

TEST(Files, AFolderHeldTooLongRefusesTheSaveAndNamesWhy) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable t;
    fill(t, 'A', 1);
    t.ds->SaveToFile(target);
    const Bytes earlier = readBytes(target);
    WriterInAnotherProcess stuck(dir.path, earlier, false);
    EXPECT_EQ(saveError(*t.ds, target),
              "N\xE3o foi poss\xEDvel gravar o arquivo '" + target +
                  "': outra grava\xE7\xE3o na mesma pasta n\xE3o terminou em " +
                  std::to_string(AtomicFile::LockWaitSeconds) + " segundos");
    EXPECT_EQ(readBytes(target), earlier);
}

TEST(Files, AFolderWithoutLocksIsSavedIntoAndItsTemporariesAreLeftAlone) {
    // Some network file systems refuse an flock on a folder: the save must not fail for it, and
    // without the lock no temporary there can be judged a leftover.
    TempDir dir;
    const std::string foreign = "cdsMoedas.cds.tmp-42-0000aaaa";
    std::ofstream(dir.path / foreign) << "another machine's save under way";
    static const AtomicFile::Calls noLocks{AtomicFile::SystemCalls().open,
                                           AtomicFile::SystemCalls().write,
                                           AtomicFile::SystemCalls().fsync,
                                           AtomicFile::SystemCalls().close,
                                           AtomicFile::SystemCalls().rename,
                                           AtomicFile::SystemCalls().unlink,
                                           [](int, int) { return errno = ENOLCK, -1; }};
    AtomicFile::SetCallsForTesting(&noLocks);
    dbtest::RateTable t;
    fill(t, 'A', 3);
    const std::string error = saveError(*t.ds, dir.File("cdsMoedas.cds"));
    AtomicFile::SetCallsForTesting(nullptr);
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(readBytes(dir.File("cdsMoedas.cds")), t.ds->Data().AsBytes());
    EXPECT_EQ(temporaries(dir.path), std::vector<std::string>{foreign});
}

TEST(Files, ASaveThroughASymbolicLinkReplacesTheLinksTarget) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>>
            links;                // link name in the save folder -> what it points to
        std::string finalTarget;  // relative to the shared folder
    };
    const Case cases[] = {
        {"absolute", {{"cdsMoedas.cds", "@/moedas.cds"}}, "moedas.cds"},
        {"relative", {{"cdsMoedas.cds", "../shared/moedas.cds"}}, "moedas.cds"},
        {"a chain of two", {{"cdsMoedas.cds", "hop"}, {"hop", "@/moedas.cds"}}, "moedas.cds"},
        {"dangling: the target is made", {{"cdsMoedas.cds", "@/novo.cds"}}, "novo.cds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const fs::path saveDir = root.path / "pos", shared = root.path / "shared";
        fs::create_directories(saveDir);
        fs::create_directories(shared);
        std::ofstream(shared / "moedas.cds") << "old";
        ::chmod((shared / "moedas.cds").c_str(), 0640);
        for (const auto& [link, to] : c.links) {
            const std::string where = to[0] == '@' ? (shared.string() + to.substr(1)) : to;
            fs::create_symlink(where, saveDir / link);
        }
        dbtest::RateTable t;
        fill(t, 'L', 4);
        t.ds->SaveToFile((saveDir / "cdsMoedas.cds").string());
        EXPECT_TRUE(fs::is_symlink(saveDir / "cdsMoedas.cds")) << "the link was replaced by a file";
        EXPECT_EQ(readBytes((shared / c.finalTarget).string()), t.ds->Data().AsBytes());
        if (c.finalTarget == "moedas.cds") {
            EXPECT_EQ(fs::status(shared / "moedas.cds").permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        EXPECT_TRUE(temporaries(saveDir).empty());
        EXPECT_TRUE(temporaries(shared).empty());
    }
    // A loop of links is refused as the system refuses it, and nothing is written.
    TempDir loop;
    fs::create_symlink("b", loop.path / "a");
    fs::create_symlink("a", loop.path / "b");
    dbtest::RateTable t;
    fill(t, 'L', 1);
    EXPECT_EQ(saveError(*t.ds, loop.File("a")), "N\xE3o foi poss\xEDvel gravar o arquivo '" +
                                                    loop.File("a") + "': " + std::strerror(ELOOP));
    EXPECT_TRUE(temporaries(loop.path).empty());
}

TEST(Files, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable t;
    fill(t, 'A', 2);
    t.ds->SaveToFile(target);
    ASSERT_EQ(::chown(target.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(target.c_str(), 02640), 0);  // set-gid too: a change of owner would clear it
    t.ds->SaveToFile(target);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);

    // The owner saving: owner and group (one of theirs) are theirs to keep.
    ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {8765};
        if (::setgroups(1, groups) != 0 || ::setgid(1111) != 0 || ::setuid(4321) != 0) ::_exit(10);
        try {
            t.ds->SaveToFile(target);
        } catch (...) {
            ::_exit(11);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);

    // A user who may set neither: the file becomes theirs, with their group, and keeps its mode.
    ASSERT_EQ(::chown(target.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        const gid_t none[] = {2222};
        if (::setgroups(1, none) != 0 || ::setgid(2222) != 0 || ::setuid(3333) != 0) ::_exit(10);
        try {
            t.ds->SaveToFile(target);
        } catch (...) {
            ::_exit(11);
        }
        ::_exit(0);
    }
    ::waitpid(other, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 3333u);
    EXPECT_EQ(st.st_gid, 2222u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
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
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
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
        ASSERT_TRUE(now == packetA || now == packetB)
            << "round " << rounds << ": " << now.size() << " bytes";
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
    std::printf("%d rounds: old table %d, new table %d, killed mid-save %d\n", rounds, sawA, sawB,
                killedMidSave);
    // The killed children's temporaries go with the next save.
    a.ds->SaveToFile(target);
    EXPECT_TRUE(temporaries(dir.path).empty());
}
