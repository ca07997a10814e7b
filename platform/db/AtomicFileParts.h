#pragma once
// What the two systems' AtomicFile (AtomicFilePosix.cpp, AtomicFileWin32.cpp) share, written
// once in AtomicFile.cpp: the calls in use, the errors that name no system reason, the
// temporary's name and the outcome of a save whose contents are in place.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/db/AtomicFile.h"

namespace db::detail {

// The calls Replace makes now: the system's, or those a test installed.
const AtomicFile::Calls& ActiveCalls() noexcept;
// Runs the calling thread's wait hook, if it has one: a round of the wait for the folder's lock.
void WhileWaiting();
// The EInOutError for a name that the system cannot be given (a byte that 1252 lacks).
[[noreturn]] void ThrowBadFileName(const AnsiString& fileName, bool writing);
// The EInOutError for a FIFO, a device, a socket or a folder where a file is read or replaced.
[[noreturn]] void ThrowNotARegularFile(const AnsiString& fileName, bool writing);
// The EInOutError for a file larger than Read's limit.
[[noreturn]] void ThrowTooLarge(const AnsiString& fileName, std::size_t limit);
// The EInOutError for a folder that another save held past LockWaitSeconds.
[[noreturn]] void ThrowFolderBusy(const AnsiString& fileName);
// ".tmp-<pid>-<random>": unique to this process and save, so that a temporary is never opened
// twice, and the same prefix for every save of a file, so that leftovers can be found.
std::string TemporarySuffix(unsigned long pid);
// The save's contents are in place (and the folder's lock released): the outcome, told to the
// observer, or its warning to stderr when nobody observes.
AtomicFile::Outcome Placed(const AnsiString& fileName, std::string target, AnsiString warning,
                           const std::uint8_t* data, std::size_t size);

}  // namespace db::detail
