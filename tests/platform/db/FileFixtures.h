#pragma once
// What the data files' tests share on both systems: scratch folders, files read and written as
// the system names them, tables to save, the errors read back, and the save's system calls with
// one step made to fail. The faults are each system's own (FilePosixTest.cpp,
// FileWin32Test.cpp); the tests that hold on both are in FileTest.cpp.
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/AtomicFile.h"
#include "platform/db/TClientDataSet.h"
#include "platform/rtl/AnsiString.h"
#include "tests/platform/db/DbFixtures.h"

namespace dbtest {

using Bytes = std::vector<std::uint8_t>;

// The file system's name of a path in 1252.
std::filesystem::path NativePath(const AnsiString& file);

// A scratch folder, removed with what it holds. On Windows its name is not ASCII, as a store's
// may be; on Linux it stays ASCII, so that its path passes to the system calls as it is.
struct TempDir {
    std::filesystem::path native;
    AnsiString path;  // the same in 1252

    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    AnsiString File(const char* name) const;
    // The names in the folder, in 1252.
    std::vector<AnsiString> Names() const;
    // The names of the temporaries in the folder (".tmp-" in them).
    std::vector<AnsiString> Temporaries() const;
};

Bytes ReadBytes(const AnsiString& file);
void WriteBytes(const AnsiString& file, const std::string& text);
// A table of `count` rates whose codes start with `tag`.
void Fill(RateTable& t, char tag, int count);
// The EInOutError's message of a save, or "no error".
std::string SaveError(TClientDataSet& ds, const AnsiString& file);
// The EInOutError's message of a read, or "read N bytes".
std::string ReadError(const AnsiString& file, std::size_t limit);

// The message of a save or read of the file that the system refused with the error (its own
// number: errno, or GetLastError's).
testing::Matcher<std::string> CannotWrite(const AnsiString& file, int error);
testing::Matcher<std::string> CannotRead(const AnsiString& file, int error);
// The system's error for a file that is not there.
extern const int NoSuchFile;
// This process's id, as the system numbers processes.
unsigned long CurrentProcessId();

// One step of a save failing.
enum class Fault {
    None,
    CreateFails,          // the temporary cannot be made
    WriteFails,           // the first write
    WriteShortThenFails,  // the first write takes half, the second fails
    WriteOneByte,         // every write takes one byte: slow, but no failure
    WriteNothing,         // a write that takes nothing and names no error
    FlushFails,           // the temporary's flush
    CloseFails,
    MoveFails,         // the rename over the target
    FolderFlushFails,  // POSIX: the folder's fsync after the rename
    NamedFlushFails,   // Windows: the flush of the file under its new name, after the move
};

// The system's calls with the fault in them, in use by AtomicFile while this lives.
class FaultyCalls {
public:
    FaultyCalls(Fault fault, int error);
    ~FaultyCalls();
    FaultyCalls(const FaultyCalls&) = delete;
    FaultyCalls& operator=(const FaultyCalls&) = delete;

    // The writes the saves made since it was installed.
    static int Writes();
    // Runs once, just before the first write of a save's temporary.
    static void AtFirstWrite(std::function<void()> call);
};

namespace detail {
// What the faulty calls of FilePosixTest.cpp or FileWin32Test.cpp go by, set by FaultyCalls.
struct FaultState {
    Fault fault = Fault::None;
    int error = 0;
    int writes = 0;
    std::function<void()> atFirstWrite;
};
FaultState& TheFault();
// Counts a write of the save, and first runs the call waiting for the first one.
void CountWrite();
// The system's calls with TheFault() in them.
const db::AtomicFile::Calls& FaultyCallTable();
}  // namespace detail

struct StepFailure {
    const char* name;
    Fault fault;
    int error;  // one the system gives for that step
};
// Each step of a save failing in turn, before the target is touched.
std::vector<StepFailure> StepFailures();

}  // namespace dbtest
