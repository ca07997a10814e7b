// AtomicFile's logic that is the same on every system; the steps that call the system are in
// AtomicFilePosix.cpp and AtomicFileWin32.cpp.
#include "platform/db/AtomicFile.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>

#include "platform/db/AtomicFileParts.h"
#include "platform/db/DbTexts.h"
#include "platform/rtl/EInOutError.h"
#include "platform/rtl/SysUtils.h"

namespace db {

namespace {

// nullptr: the system's calls.
std::atomic<const AtomicFile::Calls*> testCalls{nullptr};

// A local static is built at its first use, so a save or SetObserver that runs during another
// file's static initialization still finds it constructed.
std::mutex& observerMutex() {
    static std::mutex mutex;
    return mutex;
}
// Touch the slot only while holding observerMutex: the reference itself carries no protection.
AtomicFile::Observer& observerSlot() {
    static AtomicFile::Observer observer;
    return observer;
}

// Each thread's own: a program's UI thread keeps its windows painted while its save waits, and
// a save of another thread never runs that thread's UI code.
AtomicFile::WaitHook& waitHookSlot() {
    static thread_local AtomicFile::WaitHook hook;
    return hook;
}

void report(const AtomicFile::Outcome& outcome, const std::uint8_t* data, std::size_t size) {
    AtomicFile::Observer observer;
    {
        // The lock covers only the copy. The observer runs outside it, so it may call SetObserver
        // without deadlock; in return, an observer just replaced may still be running, or about to
        // run, when SetObserver returns.
        std::lock_guard<std::mutex> lock(observerMutex());
        observer = observerSlot();
    }
    if (observer) {
        // An exception from the observer leaves through Placed and Replace, although the new
        // contents are already on the target.
        observer(outcome, data, size);
    } else if (!outcome.durable) {
        const std::string line = AnsiToUtf8(outcome.warning, TextPolicy::Replace) + "\n";
        std::fputs(line.c_str(), stderr);
    }
}

}  // namespace

// Only the pointer is kept: the table must outlive every save that uses it. Replace fetches it
// once at its start, so a change affects later saves, not one under way.
void AtomicFile::SetCallsForTesting(const Calls* calls) noexcept {
    testCalls.store(calls);
}

AtomicFile::Observer AtomicFile::SetObserver(Observer observer) {
    std::lock_guard<std::mutex> lock(observerMutex());
    Observer previous = std::move(observerSlot());
    // The move above leaves the slot in an unspecified state, so this assignment must follow even
    // for an empty observer.
    observerSlot() = std::move(observer);
    return previous;
}

AtomicFile::WaitHook AtomicFile::SetWaitHook(WaitHook hook) {
    WaitHook previous = std::move(waitHookSlot());
    waitHookSlot() = std::move(hook);
    return previous;
}

namespace detail {

const AtomicFile::Calls& ActiveCalls() noexcept {
    const AtomicFile::Calls* calls = testCalls.load();
    return calls != nullptr ? *calls : AtomicFile::SystemCalls();
}

void WhileWaiting() {
    // A copy: the hook may install another one while it runs.
    const AtomicFile::WaitHook hook = waitHookSlot();
    if (hook) hook();
}

void ThrowBadFileName(const AnsiString& fileName, bool writing) {
    const AnsiString reason = FormatText(texts::BadFileName);
    throw EInOutError(writing ? FormatText(texts::CannotWriteFile, {fileName, reason})
                              : FormatText(texts::CannotReadFile, {fileName, reason}));
}

void ThrowNotARegularFile(const AnsiString& fileName, bool writing) {
    const AnsiString reason = FormatText(texts::NotARegularFile);
    throw EInOutError(writing ? FormatText(texts::CannotWriteFile, {fileName, reason})
                              : FormatText(texts::CannotReadFile, {fileName, reason}));
}

void ThrowTooLarge(const AnsiString& fileName, std::size_t limit) {
    // The shift gives whole MiB, rounded down: the default limit, 64 << 20, is shown as 64.
    throw EInOutError(FormatText(texts::FileTooLarge, {fileName, std::to_string(limit >> 20)}));
}

void ThrowFolderBusy(const AnsiString& fileName) {
    throw EInOutError(FormatText(
        texts::CannotWriteFile,
        {fileName, FormatText(texts::FolderBusy, {std::to_string(AtomicFile::LockWaitSeconds)})}));
}

std::string TemporarySuffix(unsigned long pid) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char text[48];
    // With pid 1234 and seed 0xab the third call gives ".tmp-1234-000000ab0002". The counter's
    // four digits repeat after 65536 calls; both Replace versions create the file exclusively and
    // ask for another suffix if the name exists.
    std::snprintf(text, sizeof text, ".tmp-%lu-%08x%04x", pid, seed,
                  counter.fetch_add(1) & 0xFFFFu);
    return text;
}

AtomicFile::Outcome Placed(const AnsiString& fileName, std::string target, AnsiString warning,
                           const std::uint8_t* data, std::size_t size) {
    AtomicFile::Outcome outcome;
    outcome.fileName = fileName;
    outcome.target = std::move(target);
    // An empty warning is the only sign of success here, so a caller whose flush failed must pass
    // a text.
    outcome.durable = warning.empty();
    outcome.warning = std::move(warning);
    report(outcome, data, size);
    return outcome;
}

}  // namespace detail

}  // namespace db
