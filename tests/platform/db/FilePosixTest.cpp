// Files on POSIX: what only this system has (FIFOs and devices, a full or read-only tmpfs, flock
// across processes, folders without locks, symbolic links, owners and modes, SIGKILL), as root
// too; and the save's calls with a fault in them, for the tests of both systems (FileTest.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
#include <memory>
#include <random>
#include <thread>

#include "platform/db/AtomicFile.h"
#include "platform/rtl/EInOutError.h"
#include "tests/platform/db/FileFixtures.h"

namespace fs = std::filesystem;
using db::AtomicFile;
using namespace dbtest;

namespace {

std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path().filename());
    }
    return found;
}

}  // namespace

TEST(Files, ReadRefusesAFifoOrADeviceWithoutWaiting) {
    TempDir dir;
    const AnsiString lead = "N\xE3o foi poss\xEDvel ler o arquivo '";
    const std::size_t limit = std::size_t(1) << 20;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct Case {
        AnsiString file;
        std::string expected;
    } cases[] = {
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
            const std::string got = ReadError(c.file, limit);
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
    RateTable t;
    Fill(t, 'A', 1);
    const AnsiString target = dir.File("plain") + "/cdsMoedas.cds";
    EXPECT_EQ(SaveError(*t.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" + target +
                                            "': " + std::strerror(ENOTDIR));
    const AnsiString directory = dir.native.string();
    EXPECT_EQ(SaveError(*t.ds, directory), "N\xE3o foi poss\xEDvel gravar o arquivo '" + directory +
                                               "': " + std::strerror(EISDIR));
    EXPECT_EQ(dir.Temporaries().size(), 0u);
}

namespace dbtest {

const int NoSuchFile = ENOENT;

unsigned long CurrentProcessId() {
    return static_cast<unsigned long>(::getpid());
}

testing::Matcher<std::string> CannotWrite(const AnsiString& file, int error) {
    return testing::Eq("N\xE3o foi poss\xEDvel gravar o arquivo '" + file +
                       "': " + std::strerror(error));
}

testing::Matcher<std::string> CannotRead(const AnsiString& file, int error) {
    return testing::Eq("N\xE3o foi poss\xEDvel ler o arquivo '" + file +
                       "': " + std::strerror(error));
}

std::vector<StepFailure> StepFailures() {
    return {
        {"cannot create", Fault::CreateFails, EACCES},
        {"full disk", Fault::WriteFails, ENOSPC},
        {"short write, then an error", Fault::WriteShortThenFails, EIO},
        {"a write that takes nothing", Fault::WriteNothing, ENOSPC},
        {"fsync", Fault::FlushFails, EIO},
        {"close", Fault::CloseFails, EDQUOT},
        {"rename", Fault::MoveFails, EXDEV},
    };
}

namespace {

Fault fault() {
    return detail::TheFault().fault;
}
int faultError() {
    return detail::TheFault().error;
}

int faultyOpen(const char* p, int f, unsigned m) {
    if (fault() == Fault::CreateFails) return errno = faultError(), -1;
    return AtomicFile::SystemCalls().open(p, f, m);
}

long faultyWrite(int fd, const void* d, std::size_t n) {
    detail::CountWrite();
    switch (fault()) {
        case Fault::WriteFails:
            return errno = faultError(), -1;
        case Fault::WriteShortThenFails:
            if (detail::TheFault().writes > 1) return errno = faultError(), -1;
            return AtomicFile::SystemCalls().write(fd, d, n / 2);
        case Fault::WriteOneByte:
            return AtomicFile::SystemCalls().write(fd, d, 1);
        case Fault::WriteNothing:
            return 0;
        default:
            return AtomicFile::SystemCalls().write(fd, d, n);
    }
}

int faultyFsync(int fd) {
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (fault() == Fault::FlushFails || (fault() == Fault::FolderFlushFails && folder))
        return errno = faultError(), -1;
    return AtomicFile::SystemCalls().fsync(fd);
}

int faultyClose(int fd) {
    const int rc = AtomicFile::SystemCalls().close(fd);
    if (fault() == Fault::CloseFails) return errno = faultError(), -1;
    return rc;
}

int faultyRename(const char* a, const char* b) {
    if (fault() == Fault::MoveFails) return errno = faultError(), -1;
    return AtomicFile::SystemCalls().rename(a, b);
}

const AtomicFile::Calls faultyCalls{
    faultyOpen,
    faultyWrite,
    faultyFsync,
    faultyClose,
    faultyRename,
    [](const char* p) { return AtomicFile::SystemCalls().unlink(p); },
    [](int fd, int operation) { return AtomicFile::SystemCalls().flock(fd, operation); }};

}  // namespace

namespace detail {

const AtomicFile::Calls& FaultyCallTable() {
    return faultyCalls;
}

}  // namespace detail

}  // namespace dbtest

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

// Saves onto a TinyTmpfs in a scratch folder; skipped where it cannot be mounted.
class FilesOnATinyDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
        m_tiny = std::make_unique<TinyTmpfs>(m_dir.native / "tiny");
        if (!m_tiny->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << m_tiny->error();
    }
    const std::string& MountPoint() const { return m_tiny->path(); }

private:
    TempDir m_dir;
    std::unique_ptr<TinyTmpfs> m_tiny;  // unmounted before the folder goes
};

}  // namespace

TEST_F(FilesOnATinyDisk, FullDiskOnARealFileSystem) {
    const std::string& mountPoint = MountPoint();
    const AnsiString target = mountPoint + "/cdsMoedas.cds";
    RateTable small;
    Fill(small, 'A', 10);
    small.ds->SaveToFile(target);
    const Bytes earlier = ReadBytes(target);
    RateTable big;
    Fill(big, 'B', 4000);  // well over the 64 KiB of the file system
    EXPECT_EQ(SaveError(*big.ds, target),
              "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(ENOSPC));
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_TRUE(temporaries(mountPoint).empty());

    // Read-only: creation fails for root too.
    ASSERT_EQ(::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
        << std::strerror(errno);
    EXPECT_EQ(SaveError(*small.ds, target),
              "N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': " + std::strerror(EROFS));
    EXPECT_EQ(ReadBytes(target), earlier);
}

TEST(Files, AFailedFolderFlushAfterTheRenameIsASaveWithAWarning) {
    // The rename has put the new table in place; only its durability is unknown. Saying "not
    // saved" would be false, so the save returns and warns.
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    RateTable before, after;
    Fill(before, 'A', 2);
    Fill(after, 'B', 3);
    before.ds->SaveToFile(target);

    std::vector<AtomicFile::Outcome> seen;
    Bytes observedBytes;
    AtomicFile::SetObserver(
        [&](const AtomicFile::Outcome& o, const std::uint8_t* d, std::size_t n) {
            seen.push_back(o);
            observedBytes.assign(d, d + n);
        });
    auto faulty = std::make_unique<FaultyCalls>(Fault::FolderFlushFails, EIO);
    EXPECT_NO_THROW(after.ds->SaveToFile(target));
    AtomicFile::SetObserver({});
    EXPECT_EQ(ReadBytes(target), after.ds->Data().AsBytes());
    EXPECT_EQ(observedBytes, after.ds->Data().AsBytes());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].durable);
    EXPECT_EQ(seen[0].warning, "Aviso: o arquivo '" + target +
                                   "' foi gravado, mas n\xE3o foi poss\xEDvel confirmar que a "
                                   "grava\xE7\xE3o resiste a uma "
                                   "queda de energia: " +
                                   std::strerror(EIO));
    EXPECT_TRUE(dir.Temporaries().empty());

    // Without an observer the warning still reaches someone: the process's stderr.
    testing::internal::CaptureStderr();
    const AtomicFile::Outcome direct =
        AtomicFile::Replace(target, observedBytes.data(), observedBytes.size());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(direct.durable);
    EXPECT_NE(err.find("foi gravado, mas"), std::string::npos) << err;

    // A folder that cannot be flushed at all is the file system's limit, not a warning.
    faulty.reset();
    faulty = std::make_unique<FaultyCalls>(Fault::FolderFlushFails, EINVAL);
    EXPECT_TRUE(AtomicFile::Replace(target, observedBytes.data(), observedBytes.size()).durable);
}

TEST_F(FilesOnATinyDisk, ALeftoverCannotKeepAFullDiskFull) {
    const std::string& mountPoint = MountPoint();
    const AnsiString target = mountPoint + "/cdsMoedas.cds";
    // What a save killed on a full disk leaves: a temporary that takes all the space.
    {
        std::ofstream leftover(mountPoint + "/cdsMoedas.cds.tmp-99999-deadbeef", std::ios::binary);
        const std::string block(4096, 'x');
        while (leftover.write(block.data(), block.size()) && leftover.flush()) {
        }
    }
    RateTable t;
    Fill(t, 'A', 20);
    EXPECT_EQ(SaveError(*t.ds, target), "no error");
    EXPECT_EQ(ReadBytes(target), t.ds->Data().AsBytes());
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
    RateTable theirs, mine;
    Fill(theirs, 'T', 30);
    Fill(mine, 'M', 40);
    WriterInAnotherProcess writer(dir.native, theirs.ds->Data().AsBytes(), true);

    std::atomic<bool> done{false};
    std::string error;
    std::thread saving([&] {
        error = SaveError(*mine.ds, target);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done) << "the save did not wait for the writer holding the folder";
    EXPECT_TRUE(fs::exists(dir.native / "cdsMoedas.cds.tmp-999999-0000feed"))
        << "a live writer's temporary was removed";
    EXPECT_EQ(writer.Finish(), 0) << "the other writer could not put its table in place";
    saving.join();
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(ReadBytes(target), mine.ds->Data().AsBytes());
    EXPECT_TRUE(dir.Temporaries().empty());
}

TEST(Files, AFolderHeldTooLongRefusesTheSaveAndNamesWhy) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    RateTable t;
    Fill(t, 'A', 1);
    t.ds->SaveToFile(target);
    const Bytes earlier = ReadBytes(target);
    WriterInAnotherProcess stuck(dir.native, earlier, false);
    EXPECT_EQ(SaveError(*t.ds, target),
              "N\xE3o foi poss\xEDvel gravar o arquivo '" + target +
                  "': outra grava\xE7\xE3o na mesma pasta n\xE3o terminou em " +
                  std::to_string(AtomicFile::LockWaitSeconds) + " segundos");
    EXPECT_EQ(ReadBytes(target), earlier);
}

TEST(Files, AFolderWithoutLocksIsSavedIntoAndItsTemporariesAreLeftAlone) {
    // Some network file systems refuse an flock on a folder: the save must not fail for it, and
    // without the lock no temporary there can be judged a leftover.
    TempDir dir;
    const std::string foreign = "cdsMoedas.cds.tmp-42-0000aaaa";
    std::ofstream(dir.native / foreign) << "another machine's save under way";
    static const AtomicFile::Calls noLocks{AtomicFile::SystemCalls().open,
                                           AtomicFile::SystemCalls().write,
                                           AtomicFile::SystemCalls().fsync,
                                           AtomicFile::SystemCalls().close,
                                           AtomicFile::SystemCalls().rename,
                                           AtomicFile::SystemCalls().unlink,
                                           [](int, int) { return errno = ENOLCK, -1; }};
    AtomicFile::SetCallsForTesting(&noLocks);
    RateTable t;
    Fill(t, 'A', 3);
    const std::string error = SaveError(*t.ds, dir.File("cdsMoedas.cds"));
    AtomicFile::SetCallsForTesting(nullptr);
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(ReadBytes(dir.File("cdsMoedas.cds")), t.ds->Data().AsBytes());
    EXPECT_EQ(dir.Temporaries(), std::vector<std::string>{foreign});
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
        const fs::path saveDir = root.native / "pos", shared = root.native / "shared";
        fs::create_directories(saveDir);
        fs::create_directories(shared);
        std::ofstream(shared / "moedas.cds") << "old";
        ::chmod((shared / "moedas.cds").c_str(), 0640);
        for (const auto& [link, to] : c.links) {
            const std::string where = to[0] == '@' ? (shared.string() + to.substr(1)) : to;
            fs::create_symlink(where, saveDir / link);
        }
        RateTable t;
        Fill(t, 'L', 4);
        t.ds->SaveToFile((saveDir / "cdsMoedas.cds").string());
        EXPECT_TRUE(fs::is_symlink(saveDir / "cdsMoedas.cds")) << "the link was replaced by a file";
        EXPECT_EQ(ReadBytes((shared / c.finalTarget).string()), t.ds->Data().AsBytes());
        if (c.finalTarget == "moedas.cds") {
            EXPECT_EQ(fs::status(shared / "moedas.cds").permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        EXPECT_TRUE(temporaries(saveDir).empty());
        EXPECT_TRUE(temporaries(shared).empty());
    }
    // A loop of links is refused as the system refuses it, and nothing is written.
    TempDir loop;
    fs::create_symlink("b", loop.native / "a");
    fs::create_symlink("a", loop.native / "b");
    RateTable t;
    Fill(t, 'L', 1);
    EXPECT_EQ(SaveError(*t.ds, loop.File("a")), "N\xE3o foi poss\xEDvel gravar o arquivo '" +
                                                    loop.File("a") + "': " + std::strerror(ELOOP));
    EXPECT_TRUE(temporaries(loop.native).empty());
}

namespace {

struct Ownership {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

Ownership OwnershipOf(const AnsiString& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// Saves the table in a child that runs as the user, with the group and one supplementary group;
// the child's exit status (0: saved).
int SaveAs(TClientDataSet& ds, const AnsiString& target, const Ownership& user, gid_t member) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {member};
        if (::setgroups(1, groups) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(10);
        try {
            ds.SaveToFile(target);
        } catch (...) {
            ::_exit(11);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Files, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const struct {
        const char* who;
        Ownership before;
        Ownership saver;  // the mode unused
        gid_t member;     // a supplementary group of the saver
        Ownership after;
    } cases[] = {
        // Set-gid too: a change of owner would clear it.
        {"root", {4321, 8765, 02640}, {0, 0, 0}, 0, {4321, 8765, 02640}},
        // Owner and group (one of theirs) are theirs to keep.
        {"its owner", {4321, 8765, 02640}, {4321, 1111, 0}, 8765, {4321, 8765, 02640}},
        // The file becomes theirs, with their group, and keeps its mode.
        {"a user who may set neither", {0, 0, 0666}, {3333, 2222, 0}, 2222, {3333, 2222, 0666}},
    };
    TempDir dir;
    ASSERT_EQ(::chmod(dir.native.c_str(), 0777), 0);
    const AnsiString target = dir.File("cdsMoedas.cds");
    RateTable t;
    Fill(t, 'A', 2);
    t.ds->SaveToFile(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        ASSERT_EQ(::chown(target.c_str(), c.before.uid, c.before.gid), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.before.mode), 0);
        ASSERT_EQ(SaveAs(*t.ds, target, c.saver, c.member), 0);
        const Ownership now = OwnershipOf(target);
        EXPECT_EQ(now.uid, c.after.uid);
        EXPECT_EQ(now.gid, c.after.gid);
        EXPECT_EQ(now.mode, c.after.mode);
    }
}

namespace {

// SaveError in a child that runs as the user (with that group and no other): what the save said.
std::string SaveErrorAs(TClientDataSet& ds, const AnsiString& target, uid_t uid, gid_t gid) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(10);
        const std::string said = SaveError(ds, target);
        ::_exit(::write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size())
                    ? 0
                    : 11);
    }
    ::close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the saving child failed: status " + std::to_string(status);
    return said;
}

constexpr uid_t Nobody = 65534;

}  // namespace

TEST(Files, AFileTheSaverMayNotWriteIsRefusedWithTheNoticeOfAnUnwritableFolder) {
    // The folder lets everyone create and rename; the file's mode and owner decide. Refused
    // saves say what a save into a folder without write permission says, and leave the file.
    if (::geteuid() != 0) GTEST_SKIP() << "saving as other users needs root";
    const struct {
        const char* what;
        Ownership file;
        uid_t saver;
        mode_t folderMode;
        bool saved;
    } cases[] = {
        {"write-protected, its owner saving", {Nobody, Nobody, 0444}, Nobody, 0777, false},
        {"another user's, writable by its owner only", {0, 0, 0644}, Nobody, 0777, false},
        {"the folder not writable (the notice to match)",
         {Nobody, Nobody, 0644},
         Nobody,
         0555,
         false},
        // Root may write a file of mode 0444, as open would let it: it is replaced and keeps it.
        {"write-protected, root saving", {Nobody, Nobody, 0444}, 0, 0777, true},
        {"writable by all, another user saving", {0, 0, 0666}, Nobody, 0777, true},
    };
    RateTable before, after;
    Fill(before, 'A', 2);
    Fill(after, 'B', 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const AnsiString target = dir.File("cdsMoedas.cds");
        before.ds->SaveToFile(target);
        ASSERT_EQ(::chown(target.c_str(), c.file.uid, c.file.gid), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.file.mode), 0);
        ASSERT_EQ(::chmod(dir.native.c_str(), c.folderMode), 0);
        const std::string said = SaveErrorAs(*after.ds, target, c.saver, c.saver);
        ::chmod(dir.native.c_str(), 0755);
        if (c.saved) {
            EXPECT_EQ(said, "no error");
            EXPECT_EQ(ReadBytes(target), after.ds->Data().AsBytes());
        } else {
            EXPECT_THAT(said, CannotWrite(target, EACCES));
            EXPECT_EQ(ReadBytes(target), before.ds->Data().AsBytes());
        }
        EXPECT_EQ(OwnershipOf(target).mode, c.file.mode);
        EXPECT_TRUE(dir.Temporaries().empty());
    }
}

TEST(Files, ATargetThatIsNoRegularFileIsRefusedAndNothingIsWritten) {
    // A FIFO, a socket or a device node at the name, or a link to one: the node stays as it was.
    // The device is a null device made here, never one of the system's: a save that replaced it
    // would do no harm. Making it needs root; as another user the device cases are left out.
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.File("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const bool device = ::mknod(dir.File("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_symlink(dir.native / "fifo", dir.native / "link-to-fifo");
    fs::create_symlink("device", dir.native / "link-to-device");

    struct Case {
        const char* name;
        fs::file_type type;  // of what the name is after the save (a link stays a link)
    };
    std::vector<Case> cases = {{"fifo", fs::file_type::fifo},
                               {"socket", fs::file_type::socket},
                               {"link-to-fifo", fs::file_type::symlink}};
    if (device) {
        cases.push_back({"device", fs::file_type::character});
        cases.push_back({"link-to-device", fs::file_type::symlink});
    }
    RateTable t;
    Fill(t, 'A', 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FaultyCalls watching(Fault::None, 0);
        const AnsiString target = dir.File(c.name);
        EXPECT_EQ(SaveError(*t.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" + target +
                                                "': n\xE3o \xE9 um arquivo comum");
        EXPECT_EQ(FaultyCalls::Writes(), 0);
        EXPECT_EQ(fs::symlink_status(dir.native / c.name).type(), c.type);
        EXPECT_TRUE(dir.Temporaries().empty());
    }
    EXPECT_EQ(fs::status(dir.native / "fifo").type(), fs::file_type::fifo);
    if (device) {
        EXPECT_EQ(fs::status(dir.native / "device").type(), fs::file_type::character);
    }
    ::close(sock);
}

TEST(Files, KilledInTheMiddleOfSavesTheFileIsAlwaysOneTableWhole) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    RateTable a, b;
    Fill(a, 'A', 100);
    Fill(b, 'B', 1000);
    const Bytes packetA = a.ds->Data().AsBytes();
    const Bytes packetB = b.ds->Data().AsBytes();
    a.ds->SaveToFile(target);

    // Kills spread over a few whole cycles of the child's loop, however fast this build runs.
    const auto started = std::chrono::steady_clock::now();
    b.ds->SaveToFile(dir.File("probe.cds"));
    a.ds->SaveToFile(dir.File("probe.cds"));
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    fs::remove(dir.native / "probe.cds");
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

        const Bytes now = ReadBytes(target);
        ASSERT_TRUE(now == packetA || now == packetB)
            << "round " << rounds << ": " << now.size() << " bytes";
        (now == packetA ? sawA : sawB)++;
        if (!dir.Temporaries().empty()) ++killedMidSave;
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
    EXPECT_TRUE(dir.Temporaries().empty());
}
