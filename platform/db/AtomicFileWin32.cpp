// The Windows side of AtomicFile (AtomicFile.h), on the wide-character calls:
//   - the folder's lock is a named mutex of the session, named after the folder's final path:
//     saves into one folder from any process of the machine's session go one at a time, and a
//     holder that dies leaves the mutex abandoned, which the next save takes over (as a flock
//     dies with its holder). Saves from other machines into a shared folder are not serialized.
//   - the temporary is written, flushed with FlushFileBuffers and moved over the target: by
//     handle with POSIX semantics where the system has it, else with MoveFileExW. Neither is on
//     the disk when it returns (MOVEFILE_WRITE_THROUGH flushes only a move done as a copy), so
//     the file is then opened under its new name and flushed, which writes out the metadata the
//     move changed; when that fails the contents are in place all the same, and the outcome
//     says that their durability is not confirmed.
//   - a scanner, an indexer or a reader holding the file or the temporary for a moment makes a
//     create, a move or that flush fail: each is tried again, for about two seconds in all per
//     save (BusyFileRetry.h), before the save fails with the earlier file whole.
//   - symbolic links are not followed: the move replaces whatever the name is.
#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/db/AtomicFile.h"
#include "platform/db/AtomicFileParts.h"
#include "platform/db/BusyFileRetry.h"
#include "platform/db/DbTexts.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EInOutError.h"
#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"

namespace db {

namespace {

void* sysCreate(const wchar_t* path) {
    const HANDLE h =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}
bool sysWrite(void* file, const void* data, std::uint32_t size, std::uint32_t* written) {
    DWORD n = 0;
    const bool ok = WriteFile(file, data, size, &n, nullptr) != 0;
    *written = n;
    return ok;
}
bool sysFlush(void* file) {
    return FlushFileBuffers(file) != 0;
}
bool sysClose(void* file) {
    return CloseHandle(file) != 0;
}

// FILE_RENAME_INFO as Windows 10 declares it: the headers for older systems have no flags.
struct RenameInfoEx {
    DWORD flags;
    HANDLE rootDirectory;
    DWORD fileNameLength;  // in bytes
    WCHAR fileName[1];
};
static_assert(offsetof(RenameInfoEx, rootDirectory) == offsetof(FILE_RENAME_INFO, RootDirectory));
static_assert(offsetof(RenameInfoEx, fileName) == offsetof(FILE_RENAME_INFO, FileName));
constexpr auto FileRenameInfoExClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD RenameReplaceIfExists = 0x1;
constexpr DWORD RenamePosixSemantics = 0x2;

// The move by handle with POSIX semantics (Windows 10 1809 and later, NTFS): it replaces the
// target even while others hold it open with delete sharing, as readers, indexers and scanners
// commonly do, where MoveFileExW fails for as long as anyone holds it. The new name is made
// absolute, as the by-handle call wants it.
bool renameByHandle(const wchar_t* from, const wchar_t* to) {
    const DWORD n = GetFullPathNameW(to, 0, nullptr, nullptr);
    if (n == 0) return false;
    std::vector<unsigned char> buffer(sizeof(RenameInfoEx) + n * sizeof(WCHAR));
    auto* info = reinterpret_cast<RenameInfoEx*>(buffer.data());
    const DWORD length = GetFullPathNameW(to, n, info->fileName, nullptr);
    if (length == 0 || length >= n) return false;
    info->flags = RenameReplaceIfExists | RenamePosixSemantics;
    info->rootDirectory = nullptr;
    info->fileNameLength = length * sizeof(WCHAR);
    const HANDLE file = CreateFileW(from, DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool moved = SetFileInformationByHandle(file, FileRenameInfoExClass, info,
                                                  static_cast<DWORD>(buffer.size())) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return moved;
}

// Whatever the by-handle move refuses is tried the old way: systems before 1809 and wine answer
// ERROR_INVALID_PARAMETER, FAT volumes and some network shares ERROR_NOT_SUPPORTED or
// ERROR_INVALID_FUNCTION, and a holder without delete sharing stops both alike. The error that
// counts is MoveFileExW's.
bool sysMove(const wchar_t* from, const wchar_t* to) {
    if (renameByHandle(from, to)) return true;
    return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
// The file under its new name, flushed: on NTFS this also commits the volume's journal, where
// the move is recorded.
bool sysFlushByName(const wchar_t* path) {
    const HANDLE file =
        CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return flushed;
}
bool sysRemove(const wchar_t* path) {
    return DeleteFileW(path) != 0;
}

const AtomicFile::Calls systemCalls{sysCreate, sysWrite,  sysFlush,      sysClose,
                                    sysMove,   sysRemove, sysFlushByName};

AnsiString reasonOf(DWORD error) {
    return rtl::win32::ErrorText(error);
}

std::wstring systemPath(const AnsiString& fileName, bool writing) {
    try {
        return rtl::win32::Wide(fileName);
    } catch (const EConvertError&) {
        detail::ThrowBadFileName(fileName, writing);
    }
}

std::wstring uniqueSuffix() {
    const std::string ascii = detail::TemporarySuffix(GetCurrentProcessId());
    return {ascii.begin(), ascii.end()};
}

// The folder's path as the system resolves it (drive letter, case and links settled), so that
// two spellings of one folder take one lock; the path as given when the folder cannot be opened.
std::wstring finalFolderPath(const std::wstring& dir) {
    const HANDLE h = CreateFileW(dir.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return dir;
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()), 0);
    if (n >= path.size()) {
        path.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    CloseHandle(h);
    if (n == 0 || n >= path.size()) return dir;
    path.resize(n);
    return path;
}

// The lock of a folder: a mutex named after a hash of its final path, folded to upper case as
// the file system compares names.
class FolderLock {
public:
    FolderLock(const std::wstring& dir, const std::function<void(DWORD)>& fail,
               const std::function<void()>& busy) {
        std::wstring key = finalFolderPath(dir);
        CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the UTF-16 units
        for (wchar_t c : key) {
            hash ^= static_cast<std::uint16_t>(c);
            hash *= 1099511628211ull;
        }
        wchar_t name[64];
        std::swprintf(name, 64, L"Local\\cotacoes-save-%016llx",
                      static_cast<unsigned long long>(hash));
        m_mutex = CreateMutexW(nullptr, FALSE, name);
        if (m_mutex == nullptr) fail(GetLastError());
        const DWORD waited = waitForMutex();
        if (waited == WAIT_TIMEOUT) {
            CloseHandle(m_mutex);
            m_mutex = nullptr;
            busy();
        }
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            const DWORD error = GetLastError();
            CloseHandle(m_mutex);
            m_mutex = nullptr;
            fail(error);
        }
    }
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    void Release() noexcept {
        if (m_mutex == nullptr) return;
        ReleaseMutex(m_mutex);
        CloseHandle(m_mutex);
        m_mutex = nullptr;
    }

private:
    // Up to LockWaitSeconds, in short rounds with the thread's wait hook between them.
    DWORD waitForMutex() {
        constexpr DWORD round = 20;  // milliseconds
        const ULONGLONG deadline = GetTickCount64() + AtomicFile::LockWaitSeconds * 1000ull;
        DWORD waited = WaitForSingleObject(m_mutex, 0);
        while (waited == WAIT_TIMEOUT && GetTickCount64() < deadline) {
            try {
                detail::WhileWaiting();
            } catch (...) {
                CloseHandle(m_mutex);  // a constructor that throws runs no destructor
                m_mutex = nullptr;
                throw;
            }
            waited = WaitForSingleObject(m_mutex, round);
        }
        return waited;
    }

    HANDLE m_mutex = nullptr;
};

// Every "<base>.tmp-..." in the folder (its path up to and including the delimiter, "" for the
// current one): under the folder's lock, all of them are leftovers.
void removeLeftovers(const std::wstring& folder, const std::wstring& base,
                     const AtomicFile::Calls& calls) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + base + L".tmp-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> names;
    do {
        names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring& name : names) calls.remove((folder + name).c_str());
}

std::string utf8Of(const std::wstring& path) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// A name the system takes for a device (NUL, CON, COM1, "\\.\pipe\..."): its full path is in
// the device namespace. Worked out from the name alone, since opening a device (a serial port)
// to look at it may already act on it.
bool namesADevice(const std::wstring& path) {
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return false;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (got == 0 || got >= n) return false;
    return full.compare(0, 4, L"\\\\.\\") == 0;
}

// What may not be replaced, refused before anything is written: a folder, a device, and a file
// with the read-only attribute. Windows's move refuses that last one with access denied, but only
// once the temporary is written, and wine's replaces it: refused here, with the same error.
void checkTarget(const std::wstring& path, const AnsiString& fileName,
                 const std::function<void(DWORD)>& fail) {
    if (namesADevice(path)) detail::ThrowNotARegularFile(fileName, true);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) fail(ERROR_DIRECTORY);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) fail(ERROR_ACCESS_DENIED);
}

}  // namespace

const AtomicFile::Calls& AtomicFile::SystemCalls() noexcept {
    return systemCalls;
}

std::vector<std::uint8_t> AtomicFile::Read(const AnsiString& fileName, std::size_t limit) {
    const std::wstring path = systemPath(fileName, false);
    const auto fail = [&](DWORD error) {
        throw EInOutError(FormatText(texts::CannotReadFile, {fileName, reasonOf(error)}));
    };
    // A folder opens only with backup semantics, and a device is no disk file: both are refused
    // before a byte is read. Others may go on reading, writing and replacing the file meanwhile.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail(GetLastError());
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{file};
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        detail::ThrowNotARegularFile(fileName, false);
    const std::uint64_t size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit) detail::ThrowTooLarge(fileName, limit);
    std::vector<std::uint8_t> bytes;
    try {
        // One byte more than the size: reading it tells that the file grew meanwhile.
        bytes.resize(static_cast<std::size_t>(size) + 1);
    } catch (const std::bad_alloc&) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > limit) detail::ThrowTooLarge(fileName, limit);
            bytes.resize(std::min(limit + 1, bytes.size() + 65536));
        }
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - have, 1u << 30));
        if (!ReadFile(file, bytes.data() + have, want, &n, nullptr)) fail(GetLastError());
        if (n == 0) break;
        have += n;
    }
    if (have > limit) detail::ThrowTooLarge(fileName, limit);
    bytes.resize(have);
    return bytes;
}

AtomicFile::Outcome AtomicFile::Replace(const AnsiString& fileName, const std::uint8_t* data,
                                        std::size_t size) {
    const Calls& calls = detail::ActiveCalls();
    const auto fail = [&](DWORD error) {
        throw EInOutError(FormatText(texts::CannotWriteFile, {fileName, reasonOf(error)}));
    };
    const std::wstring path = systemPath(fileName, true);
    const std::size_t slash = path.find_last_of(L"\\/:");
    // "C:x" lies in the drive's current folder, "C:\x" in its root: the delimiter stays with it.
    std::wstring dir = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    if (slash != std::wstring::npos &&
        (path[slash] == L':' || slash == 0 || path[slash - 1] == L':'))
        dir = path.substr(0, slash + 1);
    const std::wstring base = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (base.empty()) fail(ERROR_DIRECTORY);

    FolderLock folder(dir, fail, [&] { detail::ThrowFolderBusy(fileName); });

    checkTarget(path, fileName, fail);
    const std::wstring folderPrefix =
        slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    removeLeftovers(folderPrefix, base, calls);

    BusyFileRetry busy;  // one budget for every step of this save
    std::wstring temporary;
    void* file = nullptr;
    for (int attempt = 0; file == nullptr; ++attempt) {
        temporary = folderPrefix + base + uniqueSuffix();
        busy.Run([&] { return (file = calls.create(temporary.c_str())) != nullptr; });
        if (file == nullptr) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS || attempt == 100) fail(error);
        }
    }
    // From here every failure removes the temporary file; the target has not been touched.
    const auto abandon = [&](DWORD error, bool closeFirst) {
        if (closeFirst) calls.close(file);
        calls.remove(temporary.c_str());
        fail(error);
    };
    std::size_t done = 0;
    while (done < size) {
        std::uint32_t n = 0;
        const auto chunk = static_cast<std::uint32_t>(std::min<std::size_t>(size - done, 1u << 30));
        if (!calls.write(file, data + done, chunk, &n)) abandon(GetLastError(), true);
        if (n == 0) abandon(ERROR_DISK_FULL, true);  // no progress: the device takes nothing more
        done += n;
    }
    if (!calls.flush(file)) abandon(GetLastError(), true);
    if (!calls.close(file)) abandon(GetLastError(), false);
    if (!busy.Run([&] { return calls.move(temporary.c_str(), path.c_str()); }))
        abandon(GetLastError(), false);

    // The new contents are in place: nothing below may say otherwise. The move survives a power
    // cut only once the file is flushed under its new name.
    AnsiString warning;
    if (!busy.Run([&] { return calls.flushByName(path.c_str()); }))
        warning = FormatText(texts::NotDurable, {fileName, reasonOf(GetLastError())});
    folder.Release();
    return detail::Placed(fileName, utf8Of(path), warning, data, size);
}

}  // namespace db
