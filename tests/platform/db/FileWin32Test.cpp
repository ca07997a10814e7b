// Files on Windows: the save's calls with a fault in them, for the tests of both systems
// (FileTest.cpp), and what only this system has. Run under wine, which is not Windows: a move
// over a file that another process holds open behaves differently there, and is not tested here.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/db/AtomicFile.h"
#include "tests/platform/db/FileFixtures.h"

using db::AtomicFile;
using ::testing::AllOf;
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

namespace {

Fault fault() {
    return detail::TheFault().fault;
}
DWORD faultError() {
    return static_cast<DWORD>(detail::TheFault().error);
}

void* faultyCreate(const wchar_t* p) {
    if (fault() == Fault::CreateFails) return SetLastError(faultError()), nullptr;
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
    if (fault() == Fault::MoveFails) return SetLastError(faultError()), false;
    return AtomicFile::SystemCalls().move(a, b);
}

const AtomicFile::Calls faultyCalls{
    faultyCreate, faultyWrite,
    faultyFlush,  faultyClose,
    faultyMove,   [](const wchar_t* p) { return AtomicFile::SystemCalls().remove(p); }};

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
