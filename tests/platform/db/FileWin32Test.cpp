// The data files on Windows: the same guarantees as on Linux (FileTest.cpp), on the Win32 calls.
// Run under wine, which is not Windows: a move over a file that another process holds open
// behaves differently there, and is not tested here.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/AtomicFile.h"
#include "platform/db/TClientDataSet.h"
#include "platform/rtl/EInOutError.h"
#include "tests/platform/db/DbFixtures.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;
using db::AtomicFile;

namespace {

std::wstring WideOf(const AnsiString& text) {
    const std::u16string utf16 = AnsiToUtf16(text);
    return {utf16.begin(), utf16.end()};
}

// A scratch folder under the user's temporary folder; its name is not ASCII, as a store's may be.
struct TempDir {
    AnsiString path;
    TempDir() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const std::wstring wide = std::wstring(temp) + L"db-arquivos-\u00E7-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(GetTickCount64());
        CreateDirectoryW(wide.c_str(), nullptr);
        path = Utf16ToAnsi(std::u16string(wide.begin(), wide.end()));
    }
    ~TempDir() {
        for (const AnsiString& name : Names()) DeleteFileW(WideOf(File(name.c_str())).c_str());
        RemoveDirectoryW(WideOf(path).c_str());
    }
    AnsiString File(const char* name) const { return path + "\\" + name; }
    std::vector<AnsiString> Names() const {
        std::vector<AnsiString> names;
        WIN32_FIND_DATAW found{};
        const HANDLE h = FindFirstFileW(WideOf(path + "\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name(found.cFileName);
            if (name != L"." && name != L"..")
                names.push_back(Utf16ToAnsi(std::u16string(name.begin(), name.end())));
        } while (FindNextFileW(h, &found));
        FindClose(h);
        return names;
    }
    std::vector<AnsiString> Temporaries() const {
        std::vector<AnsiString> found;
        for (const AnsiString& name : Names())
            if (name.find(".tmp-") != AnsiString::npos) found.push_back(name);
        return found;
    }
};

Bytes ReadBytes(const AnsiString& file) {
    std::ifstream in(std::filesystem::path(WideOf(file)), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const AnsiString& file, const std::string& text) {
    std::ofstream(std::filesystem::path(WideOf(file)), std::ios::binary) << text;
}

void Fill(dbtest::RateTable& t, char tag, int count) {
    t.ds->CreateDataSet();
    for (int i = 0; i < count; ++i) {
        t.ds->Append();
        t.code->SetAsString(AnsiString(1, tag) + std::to_string(i % 100));
        t.name->SetAsString("MOEDA N\xDAMERO " + std::to_string(i));
        t.rate->SetAsFloat(i * 0.5);
        t.ds->Post();
    }
}

std::string SaveError(TClientDataSet& ds, const AnsiString& file) {
    try {
        ds.SaveToFile(file);
    } catch (const EInOutError& e) {
        return e.Message();
    }
    return "no error";
}

TEST(FilesOnWindows, SaveAndLoadRoundTripUnderANameOf1252) {
    TempDir dir;
    const AnsiString file = dir.File(
        "cota\xE7\xF5"
        "es.cds");
    dbtest::RateTable t;
    Fill(t, 'A', 3);
    t.ds->SaveToFile(file);
    EXPECT_EQ(ReadBytes(file), t.ds->Data().AsBytes());
    // Another table saved over it, and read back through '/' as well.
    dbtest::RateTable other;
    Fill(other, 'B', 7);
    other.ds->SaveToFile(file);
    TClientDataSet loaded(nullptr);
    loaded.LoadFromFile(dir.path +
                        "/cota\xE7\xF5"
                        "es.cds");
    EXPECT_EQ(loaded.RecordCount(), 7);
    EXPECT_EQ(loaded.Data(), other.ds->Data());
    EXPECT_TRUE(dir.Temporaries().empty());
}

TEST(FilesOnWindows, ReadRefusesWhatIsNoFileOrTooLargeAndNamesTheFile) {
    TempDir dir;
    WriteBytes(dir.File("big.cds"), std::string(2048, 'x'));
    const auto readError = [](const AnsiString& file, std::size_t limit) -> std::string {
        try {
            return "read " + std::to_string(AtomicFile::Read(file, limit).size()) + " bytes";
        } catch (const EInOutError& e) {
            return e.Message();
        }
    };
    EXPECT_EQ(readError(dir.File("big.cds"), 4096), "read 2048 bytes");
    EXPECT_THAT(readError(dir.File("big.cds"), 1024),
                AllOf(HasSubstr(dir.File("big.cds")), HasSubstr("grande demais")));
    EXPECT_THAT(readError(dir.path, 1024), HasSubstr("n\xE3o \xE9 um arquivo comum"));
    EXPECT_THAT(readError("NUL", 1024), HasSubstr("n\xE3o \xE9 um arquivo comum"));  // a device
    // The system's reason, with its number: 2, the file is not there.
    EXPECT_THAT(readError(dir.File("nada.cds"), 1024),
                AllOf(HasSubstr("ler o arquivo '" + dir.File("nada.cds") + "'"), HasSubstr("2")));
    EXPECT_THAT(readError(dir.File("\x81.cds"), 1024), HasSubstr("nome de arquivo inv\xE1lido"));
}

// Replaceable system calls that fail the way a case asks.
struct Fault {
    enum Kind {
        None,
        CreateFails,
        WriteFails,
        WriteShortThenFails,
        WriteNothing,
        FlushFails,
        CloseFails,
        MoveFails
    };
    static inline Kind kind = None;
    static inline DWORD error = 0;
    static inline int writes = 0;

    static void* create(const wchar_t* p) {
        if (kind == CreateFails) return SetLastError(error), nullptr;
        return AtomicFile::SystemCalls().create(p);
    }
    static bool write(void* f, const void* d, std::uint32_t n, std::uint32_t* written) {
        ++writes;
        if (kind == WriteFails || (kind == WriteShortThenFails && writes > 1))
            return SetLastError(error), false;
        if (kind == WriteShortThenFails)
            return AtomicFile::SystemCalls().write(f, d, n / 2, written);
        if (kind == WriteNothing) return *written = 0, true;
        return AtomicFile::SystemCalls().write(f, d, n, written);
    }
    static bool flush(void* f) {
        if (kind == FlushFails) return SetLastError(error), false;
        return AtomicFile::SystemCalls().flush(f);
    }
    static bool close(void* f) {
        const bool ok = AtomicFile::SystemCalls().close(f);
        if (kind == CloseFails) return SetLastError(error), false;
        return ok;
    }
    static bool move(const wchar_t* a, const wchar_t* b) {
        if (kind == MoveFails) return SetLastError(error), false;
        return AtomicFile::SystemCalls().move(a, b);
    }
};

const AtomicFile::Calls faultyCalls{Fault::create, Fault::write, Fault::flush,
                                    Fault::close,  Fault::move,  AtomicFile::SystemCalls().remove};

struct FaultyCallsInstalled {
    FaultyCallsInstalled() { AtomicFile::SetCallsForTesting(&faultyCalls); }
    ~FaultyCallsInstalled() {
        AtomicFile::SetCallsForTesting(nullptr);
        Fault::kind = Fault::None;
    }
};

TEST(FilesOnWindows, EveryFailedStepLeavesTheEarlierFileAsItWas) {
    const struct {
        const char* name;
        Fault::Kind kind;
        DWORD error;
    } cases[] = {
        {"cannot create", Fault::CreateFails, ERROR_ACCESS_DENIED},
        {"full disk", Fault::WriteFails, ERROR_DISK_FULL},
        {"short write, then an error", Fault::WriteShortThenFails, ERROR_WRITE_FAULT},
        {"a write that takes nothing", Fault::WriteNothing, ERROR_DISK_FULL},
        {"flush", Fault::FlushFails, ERROR_WRITE_FAULT},
        {"close", Fault::CloseFails, ERROR_INVALID_HANDLE},
        {"move", Fault::MoveFails, ERROR_SHARING_VIOLATION},
    };
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable before;
    Fill(before, 'A', 5);
    before.ds->SaveToFile(target);
    const Bytes earlier = ReadBytes(target);
    dbtest::RateTable after;
    Fill(after, 'B', 500);

    FaultyCallsInstalled faulty;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fault::kind = c.kind;
        Fault::error = c.error;
        Fault::writes = 0;
        // The operator's text with the system's reason and its number.
        EXPECT_THAT(SaveError(*after.ds, target),
                    AllOf(HasSubstr("N\xE3o foi poss\xEDvel gravar o arquivo '" + target + "': "),
                          HasSubstr("(erro " + std::to_string(c.error) + " do sistema)")));
        EXPECT_EQ(ReadBytes(target), earlier);
        EXPECT_TRUE(dir.Temporaries().empty());
    }
}

TEST(FilesOnWindows, LeftoversOfEarlierSavesGoBeforeAnythingIsWritten) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    WriteBytes(target + ".tmp-4242-deadbeef0001", "left by a save that died");
    WriteBytes(target + ".tmp-4243-deadbeef0002", "and another");
    WriteBytes(dir.File("outro.cds.tmp-1-1"), "another file's: not ours to remove");
    dbtest::RateTable t;
    Fill(t, 'A', 2);
    t.ds->SaveToFile(target);
    EXPECT_THAT(dir.Temporaries(), ::testing::ElementsAre("outro.cds.tmp-1-1"));
}

// Threads of one process take the folder's lock as processes do: saves that run at the same
// time go one after the other, and the file is always one of the tables whole.
TEST(FilesOnWindows, SavesIntoOneFolderAtOnceEachWriteAWholeTable) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    dbtest::RateTable a, b;
    Fill(a, 'A', 300);
    Fill(b, 'B', 700);
    const Bytes bytesA = a.ds->Data().AsBytes(), bytesB = b.ds->Data().AsBytes();
    std::vector<std::string> errors(2);
    const auto saver = [&](const Bytes& bytes, std::string& error) {
        try {
            for (int i = 0; i < 40; ++i) AtomicFile::Replace(target, bytes.data(), bytes.size());
        } catch (const EInOutError& e) {
            error = e.Message();
        }
    };
    std::thread first(saver, std::cref(bytesA), std::ref(errors[0]));
    std::thread second(saver, std::cref(bytesB), std::ref(errors[1]));
    first.join();
    second.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    const Bytes last = ReadBytes(target);
    EXPECT_TRUE(last == bytesA || last == bytesB);
    EXPECT_TRUE(dir.Temporaries().empty());
}

}  // namespace
