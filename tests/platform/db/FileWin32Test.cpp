// Files on Windows: the save's calls with a fault in them, for the tests of both systems
// (FileTest.cpp), and what only this system has: other programs holding the rate file or the
// temporary for a moment, and the flush under the new name. Run under wine, which is not
// Windows: it has no move by handle with POSIX semantics, and refuses a move over a file held
// open even with delete sharing; the tests say what each system must do.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/AtomicFile.h"
#include "platform/db/BusyFileRetry.h"
#include "platform/rtl/EInOutError.h"
#include "tests/platform/db/FileFixtures.h"

using db::AtomicFile;
using ::testing::AllOf;
using ::testing::AnyOf;
using ::testing::HasSubstr;

namespace dbtest {

const int NoSuchFile = ERROR_FILE_NOT_FOUND;

unsigned long CurrentProcessId() {
    return GetCurrentProcessId();
}

// The system's own text depends on the language of the system (and of wine): its number does
// not.
testing::Matcher<std::string> CannotWrite(const AnsiString& file, int error) {
    return AllOf(HasSubstr("N\xE3o foi poss\xEDvel gravar o arquivo '" + file + "': "),
                 HasSubstr("(erro " + std::to_string(error) + " do sistema)"));
}

testing::Matcher<std::string> CannotRead(const AnsiString& file, int error) {
    return AllOf(HasSubstr("N\xE3o foi poss\xEDvel ler o arquivo '" + file + "': "),
                 HasSubstr("(erro " + std::to_string(error) + " do sistema)"));
}

std::vector<StepFailure> StepFailures() {
    return {
        {"cannot create", Fault::CreateFails, ERROR_ACCESS_DENIED},
        {"full disk", Fault::WriteFails, ERROR_DISK_FULL},
        {"short write, then an error", Fault::WriteShortThenFails, ERROR_WRITE_FAULT},
        {"a write that takes nothing", Fault::WriteNothing, ERROR_DISK_FULL},
        {"flush", Fault::FlushFails, ERROR_WRITE_FAULT},
        {"close", Fault::CloseFails, ERROR_INVALID_HANDLE},
        {"move", Fault::MoveFails, ERROR_SHARING_VIOLATION},
    };
}

// The steps that a save tries again: the failing one may fail only its first few calls, and
// they are counted; a call may run just before the first move, with the temporary closed.
struct RetriedSteps {
    int failuresLeft = -1;  // -1: every call fails
    int calls = 0;          // of the failing step
    std::function<void()> beforeFirstMove;
    std::vector<std::wstring> flushedNames;  // what flushByName was given
    Bytes flushedBytes;                      // what the last of them held then
};

RetriedSteps& retried() {
    static RetriedSteps steps;
    return steps;
}

namespace {

Fault fault() {
    return detail::TheFault().fault;
}
DWORD faultError() {
    return static_cast<DWORD>(detail::TheFault().error);
}

// Whether the step fails this time, counting its calls.
bool failsNow(Fault step) {
    if (fault() != step) return false;
    RetriedSteps& steps = retried();
    ++steps.calls;
    if (steps.failuresLeft == 0) return false;
    if (steps.failuresLeft > 0) --steps.failuresLeft;
    return true;
}

void* faultyCreate(const wchar_t* p) {
    if (failsNow(Fault::CreateFails)) return SetLastError(faultError()), nullptr;
    return AtomicFile::SystemCalls().create(p);
}

bool faultyWrite(void* f, const void* d, std::uint32_t n, std::uint32_t* written) {
    detail::CountWrite();
    switch (fault()) {
        case Fault::WriteFails:
            return SetLastError(faultError()), false;
        case Fault::WriteShortThenFails:
            if (detail::TheFault().writes > 1) return SetLastError(faultError()), false;
            return AtomicFile::SystemCalls().write(f, d, n / 2, written);
        case Fault::WriteOneByte:
            return AtomicFile::SystemCalls().write(f, d, 1, written);
        case Fault::WriteNothing:
            return *written = 0, true;
        default:
            return AtomicFile::SystemCalls().write(f, d, n, written);
    }
}

bool faultyFlush(void* f) {
    if (fault() == Fault::FlushFails) return SetLastError(faultError()), false;
    return AtomicFile::SystemCalls().flush(f);
}

bool faultyClose(void* f) {
    const bool ok = AtomicFile::SystemCalls().close(f);
    if (fault() == Fault::CloseFails) return SetLastError(faultError()), false;
    return ok;
}

bool faultyMove(const wchar_t* a, const wchar_t* b) {
    if (const auto call = std::exchange(retried().beforeFirstMove, {})) call();
    if (failsNow(Fault::MoveFails)) return SetLastError(faultError()), false;
    return AtomicFile::SystemCalls().move(a, b);
}

bool faultyFlushByName(const wchar_t* p) {
    RetriedSteps& steps = retried();
    steps.flushedNames.emplace_back(p);
    std::ifstream in(std::filesystem::path(p), std::ios::binary);
    steps.flushedBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (failsNow(Fault::NamedFlushFails)) return SetLastError(faultError()), false;
    return AtomicFile::SystemCalls().flushByName(p);
}

const AtomicFile::Calls faultyCalls{
    faultyCreate,     faultyWrite,
    faultyFlush,      faultyClose,
    faultyMove,       [](const wchar_t* p) { return AtomicFile::SystemCalls().remove(p); },
    faultyFlushByName};

}  // namespace

namespace detail {

const AtomicFile::Calls& FaultyCallTable() {
    return faultyCalls;
}

}  // namespace detail

}  // namespace dbtest

TEST(Files, ReadRefusesADeviceBeforeReadingIt) {
    EXPECT_EQ(dbtest::ReadError("NUL", 1024),
              "N\xE3o foi poss\xEDvel ler o arquivo 'NUL': n\xE3o \xE9 um arquivo comum");
}

TEST(Files, AReadOnlyFileIsRefusedWithTheErrorOfWindowsOwnMoveAndStaysAsItWas) {
    // Windows's move refuses a read-only target, wine's replaces it: refused before the move on
    // both, so nothing is written.
    dbtest::TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    const std::wstring native = dbtest::NativePath(target).wstring();
    dbtest::RateTable before, after;
    dbtest::Fill(before, 'A', 2);
    dbtest::Fill(after, 'B', 3);
    before.ds->SaveToFile(target);
    ASSERT_TRUE(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        const dbtest::FaultyCalls watching(dbtest::Fault::None, 0);
        EXPECT_THAT(dbtest::SaveError(*after.ds, target),
                    dbtest::CannotWrite(target, ERROR_ACCESS_DENIED));
        EXPECT_EQ(dbtest::FaultyCalls::Writes(), 0);
    }
    EXPECT_EQ(dbtest::ReadBytes(target), before.ds->Data().AsBytes());
    EXPECT_NE(GetFileAttributesW(native.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(dir.Temporaries().empty());

    // Once the attribute is taken away, the save goes through.
    ASSERT_TRUE(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(dbtest::SaveError(*after.ds, target), "no error");
    EXPECT_EQ(dbtest::ReadBytes(target), after.ds->Data().AsBytes());
}

TEST(Files, ADeviceNameIsRefusedAsNoFileAndNothingIsWritten) {
    dbtest::TempDir dir;
    dbtest::RateTable t;
    dbtest::Fill(t, 'A', 2);
    for (const AnsiString& target : {AnsiString("NUL"), AnsiString("COM1"), dir.File("CON")}) {
        SCOPED_TRACE(target);
        const dbtest::FaultyCalls watching(dbtest::Fault::None, 0);
        EXPECT_EQ(dbtest::SaveError(*t.ds, target), "N\xE3o foi poss\xEDvel gravar o arquivo '" +
                                                        target + "': n\xE3o \xE9 um arquivo comum");
        EXPECT_EQ(dbtest::FaultyCalls::Writes(), 0);
    }
    EXPECT_TRUE(dir.Names().empty());
}

namespace {

using namespace dbtest;

constexpr DWORD ReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD ReadWriteDelete = ReadWrite | FILE_SHARE_DELETE;
// Well inside the save's retries.
constexpr DWORD AMoment = db::BusyFileRetry::BudgetMilliseconds / 8;

// Another program's handle on a file, as a reader, an indexer or a scanner opens it: held until
// released, at once or after a pause on a thread of its own. Sharing is judged per handle, the
// same for a handle of this process as for another's (checked under wine as well).
class HeldOpen {
public:
    HeldOpen(const AnsiString& file, DWORD share)
        : m_handle(CreateFileW(NativePath(file).c_str(), GENERIC_READ, share, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() {
        if (m_releaser.joinable()) m_releaser.join();
        Release();
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool Held() const { return m_handle.load() != INVALID_HANDLE_VALUE; }
    void ReleaseAfter(DWORD milliseconds) {
        m_releaser = std::thread([this, milliseconds] {
            Sleep(milliseconds);
            Release();
        });
    }
    void Release() {
        const HANDLE handle = m_handle.exchange(INVALID_HANDLE_VALUE);
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }

private:
    std::atomic<HANDLE> m_handle;
    std::thread m_releaser;
};

// Whether this system replaces a file that is held open with delete sharing: the move by handle
// with POSIX semantics of Windows 10 1809 and later, on NTFS. Asked of the system directly, so
// that a save that fails to use it where it exists fails its test.
bool ReplacesAFileHeldWithDeleteSharing(const TempDir& dir) {
    // FileRenameInfoEx, and FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS:
    // Windows 10's, which the headers for older systems leave out.
    const auto renameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    const DWORD replacePosix = 0x1 | 0x2;
    const AnsiString from = dir.File("probe-from"), to = dir.File("probe-to");
    WriteBytes(from, "new");
    WriteBytes(to, "old");
    bool replaced = false;
    {
        const HeldOpen reader(to, ReadWriteDelete);
        const HANDLE file = CreateFileW(NativePath(from).c_str(), DELETE | SYNCHRONIZE,
                                        ReadWriteDelete, nullptr, OPEN_EXISTING, 0, nullptr);
        const std::wstring name = NativePath(to).wstring();
        struct {
            DWORD flags;
            HANDLE root;
            DWORD length;
            WCHAR name[MAX_PATH];
        } info{replacePosix, nullptr, static_cast<DWORD>(name.size() * sizeof(WCHAR)), {}};
        name.copy(info.name, MAX_PATH - 1);
        replaced = file != INVALID_HANDLE_VALUE &&
                   SetFileInformationByHandle(file, renameInfoEx, &info, sizeof info) != 0;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    DeleteFileW(NativePath(from).c_str());
    DeleteFileW(NativePath(to).c_str());
    return replaced;
}

// The faulty calls with the step failing only its first `failures` calls (-1: every call).
class FailingAtFirst {
public:
    FailingAtFirst(Fault step, DWORD error, int failures)
        : m_faulty(step, static_cast<int>(error)) {
        retried() = {};
        retried().failuresLeft = failures;
    }
    ~FailingAtFirst() { retried() = {}; }
    FailingAtFirst(const FailingAtFirst&) = delete;
    FailingAtFirst& operator=(const FailingAtFirst&) = delete;

private:
    FaultyCalls m_faulty;
};

}  // namespace

TEST(Files, ASaveOutwaitsAProgramThatHoldsTheRateFileForAMoment) {
    TempDir probeDir;
    const bool posixMove = ReplacesAFileHeldWithDeleteSharing(probeDir);
    std::printf("the system %s a file held open with delete sharing\n",
                posixMove ? "replaces" : "does not replace");
    const struct {
        const char* name;
        DWORD share;
        bool briefly;  // released well inside the retries; else only once the save has returned
        bool saved;
    } cases[] = {
        {"a reader, for a moment", ReadWrite, true, true},
        {"a reader that allows deletion, for a moment", ReadWriteDelete, true, true},
        // Nothing replaces a file held open without delete sharing: after the retries the save
        // fails with the earlier file whole.
        {"a reader, past the retries", ReadWrite, false, false},
        // The POSIX move replaces it at once; where the system has none (older systems, wine),
        // as above.
        {"a reader that allows deletion, past the retries", ReadWriteDelete, false, posixMove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const AnsiString target = dir.File("cdsMoedas.cds");
        RateTable before, after;
        Fill(before, 'A', 5);
        Fill(after, 'B', 50);
        before.ds->SaveToFile(target);

        HeldOpen reader(target, c.share);
        ASSERT_TRUE(reader.Held()) << GetLastError();
        if (c.briefly) reader.ReleaseAfter(AMoment);
        const std::string error = SaveError(*after.ds, target);
        reader.Release();

        if (c.saved) {
            EXPECT_EQ(error, "no error");
            EXPECT_EQ(ReadBytes(target), after.ds->Data().AsBytes());
        } else {
            // Windows refuses the move with a sharing violation, wine with access denied.
            EXPECT_THAT(error, AnyOf(CannotWrite(target, ERROR_SHARING_VIOLATION),
                                     CannotWrite(target, ERROR_ACCESS_DENIED)));
            EXPECT_EQ(ReadBytes(target), before.ds->Data().AsBytes());
        }
        EXPECT_TRUE(dir.Temporaries().empty());
    }
}

TEST(Files, ASaveOutwaitsAProgramThatOpensItsTemporaryBeforeTheMove) {
    // A scanner opens a file as soon as its writer closes it: here between the temporary's close
    // and the move.
    for (const DWORD share : {ReadWrite, ReadWriteDelete}) {
        SCOPED_TRACE(share);
        TempDir dir;
        const AnsiString target = dir.File("cdsMoedas.cds");
        RateTable after;
        Fill(after, 'B', 50);
        std::unique_ptr<HeldOpen> scanner;
        const FailingAtFirst watching(Fault::None, 0, 0);
        retried().beforeFirstMove = [&] {
            ASSERT_EQ(dir.Temporaries().size(), 1u);
            scanner = std::make_unique<HeldOpen>(dir.File(dir.Temporaries()[0].c_str()), share);
            ASSERT_TRUE(scanner->Held()) << GetLastError();
            scanner->ReleaseAfter(AMoment);
        };
        EXPECT_EQ(SaveError(*after.ds, target), "no error");
        ASSERT_NE(scanner, nullptr);
        scanner.reset();
        EXPECT_EQ(ReadBytes(target), after.ds->Data().AsBytes());
        EXPECT_TRUE(dir.Temporaries().empty());
    }
}

TEST(Files, WhatAHolderRefusesIsTriedAgainAndNothingElse) {
    const struct {
        const char* name;
        Fault step;
        DWORD error;
        int calls;  // of the failing step, for a save whose step fails its first three calls
    } cases[] = {
        {"create, sharing violation", Fault::CreateFails, ERROR_SHARING_VIOLATION, 4},
        {"move, access denied", Fault::MoveFails, ERROR_ACCESS_DENIED, 4},
        {"move, lock violation", Fault::MoveFails, ERROR_LOCK_VIOLATION, 4},
        {"flush under the new name, sharing violation", Fault::NamedFlushFails,
         ERROR_SHARING_VIOLATION, 4},
        // Failures that no wait mends end the save at once.
        {"create, no such folder", Fault::CreateFails, ERROR_PATH_NOT_FOUND, 1},
        {"move, a fault of the disk", Fault::MoveFails, ERROR_WRITE_FAULT, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const AnsiString target = dir.File("cdsMoedas.cds");
        RateTable before, after;
        Fill(before, 'A', 5);
        Fill(after, 'B', 50);
        before.ds->SaveToFile(target);
        const Bytes bytes = after.ds->Data().AsBytes();

        const FailingAtFirst busy(c.step, c.error, 3);
        std::string error = "no error";
        bool durable = false;
        try {
            durable = AtomicFile::Replace(target, bytes.data(), bytes.size()).durable;
        } catch (const EInOutError& e) {
            error = e.Message();
        }
        EXPECT_EQ(retried().calls, c.calls);
        if (c.calls > 1) {
            EXPECT_EQ(error, "no error");
            EXPECT_TRUE(durable);
            EXPECT_EQ(ReadBytes(target), bytes);
        } else {
            EXPECT_THAT(error, CannotWrite(target, static_cast<int>(c.error)));
            EXPECT_EQ(ReadBytes(target), before.ds->Data().AsBytes());
        }
        EXPECT_TRUE(dir.Temporaries().empty());
    }
}

TEST(Files, TheMovedFileIsFlushedUnderItsNewNameAndAFailureThereIsASaveWithAWarning) {
    // The move by itself is not on the disk when it returns: the file is flushed under its new
    // name. When that fails the new table is in place all the same; saying "not saved" would be
    // false, so the save returns and warns.
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    RateTable before, after;
    Fill(before, 'A', 2);
    Fill(after, 'B', 3);
    before.ds->SaveToFile(target);
    const Bytes bytes = after.ds->Data().AsBytes();

    {
        const FailingAtFirst watching(Fault::None, 0, 0);
        EXPECT_TRUE(AtomicFile::Replace(target, bytes.data(), bytes.size()).durable);
        EXPECT_THAT(retried().flushedNames, testing::ElementsAre(NativePath(target).wstring()));
        EXPECT_EQ(retried().flushedBytes, bytes) << "flushed before the move";
    }

    std::vector<AtomicFile::Outcome> seen;
    Bytes observed;
    AtomicFile::SetObserver(
        [&](const AtomicFile::Outcome& o, const std::uint8_t* d, std::size_t n) {
            seen.push_back(o);
            observed.assign(d, d + n);
        });
    {
        const FailingAtFirst failing(Fault::NamedFlushFails, ERROR_WRITE_FAULT, -1);
        EXPECT_NO_THROW(before.ds->SaveToFile(target));
    }
    AtomicFile::SetObserver({});
    EXPECT_EQ(ReadBytes(target), before.ds->Data().AsBytes());
    EXPECT_EQ(observed, before.ds->Data().AsBytes());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].durable);
    EXPECT_THAT(seen[0].warning,
                AllOf(HasSubstr("Aviso: o arquivo '" + target +
                                "' foi gravado, mas n\xE3o foi poss\xEDvel confirmar que a "
                                "grava\xE7\xE3o resiste a uma queda de energia: "),
                      HasSubstr("(erro " + std::to_string(ERROR_WRITE_FAULT) + " do sistema)")));
    EXPECT_TRUE(dir.Temporaries().empty());
}
