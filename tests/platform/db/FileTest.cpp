// Files on both systems: round trips, the errors that name the file, and the atomic replace
// under a failure of each of its steps. What only one system has (FIFOs, links, owners, flock,
// the NUL device) is in FilePosixTest.cpp and FileWin32Test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/db/AtomicFile.h"
#include "platform/db/EDatabaseError.h"
#include "platform/rtl/EInOutError.h"
#include "tests/platform/db/FileFixtures.h"

using db::AtomicFile;
using ::testing::ElementsAre;
using namespace dbtest;

TEST(Files, SaveAndLoadRoundTripUnderANameOf1252) {
    TempDir dir;
    const AnsiString file = dir.File(
        "cota\xE7\xF5"
        "es.cds");
    RateTable t;
    Fill(t, 'A', 3);
    t.ds->SaveToFile(file);
    const OleVariant saved = t.ds->Data();
    EXPECT_EQ(ReadBytes(file), saved.AsBytes());

    RateTable declared;
    declared.ds->LoadFromFile(file);
    EXPECT_EQ(declared.ds->RecordCount(), 3);
    EXPECT_EQ(declared.code->AsString(), "A0");  // on the first record

    // Another table saved over it; on Windows read back through '/' as well.
    RateTable other;
    Fill(other, 'B', 7);
    other.ds->SaveToFile(file);
#ifdef _WIN32
    const AnsiString spelled = dir.path +
                               "/cota\xE7\xF5"
                               "es.cds";
#else
    const AnsiString spelled = file;
#endif
    TClientDataSet dynamic(nullptr);
    dynamic.LoadFromFile(spelled);
    EXPECT_EQ(dynamic.FieldCount(), 4);
    EXPECT_EQ(dynamic.RecordCount(), 7);
    EXPECT_EQ(dynamic.Data(), other.ds->Data());
    EXPECT_TRUE(dir.Temporaries().empty());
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
        EXPECT_THAT(e.Message(), CannotRead(missing, NoSuchFile));
    }
    WriteBytes(missing, "not a packet");
    try {
        ds.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsParametrosQla: Arquivo '" + missing +
                                   "': Pacote de dados inv\xE1lido no byte 0: identificador "
                                   "inv\xE1lido: n\xE3o \xE9 um pacote de dados");
    }
    EXPECT_THROW(ds.LoadFromFile(dir.path), EInOutError);  // a folder
    EXPECT_FALSE(ds.Active());
}

TEST(Files, ReadRefusesAFolderAFileOverItsLimitAndANameTheSystemCannotTake) {
    TempDir dir;
    const AnsiString lead = "N\xE3o foi poss\xEDvel ler o arquivo '";
    const std::size_t limit = std::size_t(1) << 20;
    WriteBytes(dir.File("exact"), std::string(limit, 'x'));
    WriteBytes(dir.File("over"), std::string(limit + 1, 'x'));
    const struct {
        AnsiString file;
        std::string expected;
    } cases[] = {
        {dir.File("exact"), "read 1048576 bytes"},  // the limit itself is allowed
        {dir.File("over"),
         lead + dir.File("over") + "': arquivo grande demais (o limite \xE9 de 1 MiB)"},
        {dir.path, lead + dir.path + "': n\xE3o \xE9 um arquivo comum"},
        // 0x81 is one of the five bytes that 1252 leaves undefined.
        {dir.File("\x81.cds"), lead + dir.File("\x81.cds") + "': nome de arquivo inv\xE1lido"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadError(c.file, limit), c.expected) << c.file;
}

TEST(Files, EveryFailedStepLeavesTheEarlierFileAsItWas) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    RateTable before;
    Fill(before, 'A', 5);
    before.ds->SaveToFile(target);
    const Bytes earlier = ReadBytes(target);
    RateTable after;
    Fill(after, 'B', 500);

    for (const StepFailure& c : StepFailures()) {
        SCOPED_TRACE(c.name);
        const FaultyCalls faulty(c.fault, c.error);
        EXPECT_THAT(SaveError(*after.ds, target), CannotWrite(target, c.error));
        EXPECT_EQ(ReadBytes(target), earlier);
        EXPECT_TRUE(dir.Temporaries().empty());
    }
    // Short writes that make progress are no failure: the file comes out whole.
    const FaultyCalls oneByte(Fault::WriteOneByte, 0);
    after.ds->SaveToFile(target);
    EXPECT_EQ(ReadBytes(target), after.ds->Data().AsBytes());
    EXPECT_GT(FaultyCalls::Writes(), 1000);
}

TEST(Files, LeftoversOfEarlierSavesGoBeforeAnythingIsWritten) {
    // Under the folder's lock every temporary of the same file is a leftover, whatever pid its
    // name carries: a live pid may be a process of another namespace that died long ago.
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    const std::vector<AnsiString> leftovers = {
        "cdsMoedas.cds.tmp-999999-deadbeef0001",  // most likely no such process
        "cdsMoedas.cds.tmp-" + std::to_string(CurrentProcessId()) + "-0000cafe",  // a running one
        "cdsMoedas.cds.tmp-garbage",
    };
    for (const AnsiString& name : leftovers) WriteBytes(dir.File(name.c_str()), "half");
    WriteBytes(dir.File("outro.cds.tmp-1-1"), "another file's: not ours to remove");

    std::vector<AnsiString> atFirstWrite;
    const FaultyCalls watching(Fault::None, 0);
    FaultyCalls::AtFirstWrite([&] { atFirstWrite = dir.Names(); });
    RateTable t;
    Fill(t, 'A', 2);
    t.ds->SaveToFile(target);

    ASSERT_FALSE(atFirstWrite.empty()) << "the save wrote nothing";
    for (const AnsiString& name : leftovers)
        EXPECT_EQ(std::count(atFirstWrite.begin(), atFirstWrite.end(), name), 0)
            << name << " was still there at the first write";
    EXPECT_THAT(dir.Temporaries(), ElementsAre("outro.cds.tmp-1-1"));
}

// Threads of one process take the folder's lock as processes do: saves that run at the same
// time go one after the other, and the file is always one of the tables whole.
TEST(Files, SavesIntoOneFolderAtOnceEachWriteAWholeTable) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    RateTable a, b;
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

// While a save waits for the folder another save holds, its thread's wait hook runs, on that
// thread: a program keeps its windows painted there. A save that finds the folder free runs
// none, and a hook is the thread's own.
TEST(Files, ASaveWaitingForItsFolderRunsItsThreadsWaitHookAndOnlyThen) {
    TempDir dir;
    const AnsiString target = dir.File("cdsMoedas.cds");
    const Bytes theirs(100, 'T'), mine(200, 'M');
    std::atomic<bool> holding{false}, release{false};
    const FaultyCalls watching(Fault::None, 0);
    // The other save: held at its first write, so holding the folder's lock, for 5 s at most.
    FaultyCalls::AtFirstWrite([&] {
        holding = true;
        for (int i = 0; i < 500 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    int theirHookRuns = 0;
    std::string theirError;
    std::thread other([&] {
        AtomicFile::SetWaitHook([&] { ++theirHookRuns; });
        try {
            AtomicFile::Replace(dir.File("outro.cds"), theirs.data(), theirs.size());
        } catch (const EInOutError& e) {
            theirError = e.Message();
        }
        AtomicFile::SetWaitHook({});
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::thread::id saver = std::this_thread::get_id();
    int runs = 0;
    bool onTheSaver = true;
    AtomicFile::SetWaitHook([&] {
        onTheSaver = onTheSaver && std::this_thread::get_id() == saver;
        if (++runs == 3) release = true;
    });
    EXPECT_NO_THROW(AtomicFile::Replace(target, mine.data(), mine.size()));
    const int runsWhileWaiting = runs;
    EXPECT_NO_THROW(AtomicFile::Replace(target, mine.data(), mine.size()));  // the folder is free
    AtomicFile::SetWaitHook({});
    other.join();

    EXPECT_GE(runsWhileWaiting, 3);
    EXPECT_EQ(runs, runsWhileWaiting);
    EXPECT_TRUE(onTheSaver);
    EXPECT_EQ(theirHookRuns, 0);
    EXPECT_EQ(theirError, "");
    EXPECT_EQ(ReadBytes(target), mine);
    EXPECT_EQ(ReadBytes(dir.File("outro.cds")), theirs);
}
