// pos-host.exe of the Windows build as a whole process under wine, headless (wine's null display
// driver draws the windows into memory): captures driven by --keys down to the rate file, which
// the Linux cdstool reads back, since the file is the same format on both systems.
#include <gtest/gtest.h>

#include "platform/rtl/DateUtils.h"
#include "tests/e2e/WineSession.h"

using namespace e2e;

namespace {

// pos-host.exe in a private copy of the Windows build's bin, run in the run's session.
class WineCapture : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = WineSession::Missing(); !missing.empty())
            GTEST_SKIP() << missing;
    }

    ChildResult Capture(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--headless", "--locale", "pt_BR.UTF-8"});
        return wine.run(folder, args);
    }

    WineSession wine{WineTarget().prefix};
    RuntimeFolder folder{false, "", WineTarget().bin};
};

void ExpectRates(const std::string& file, const std::vector<ExpectedRate>& expected) {
    ASSERT_TRUE(FileExistsAt(file)) << file;
    ExpectSavedRates(ReadRateFileWithCdsTool(file), expected);
}

}  // namespace

struct WineCaptureCase {
    const char* what;
    const char* keys;
    double peso, euro, dolar;
};

class WineFullCapture : public WineCapture, public testing::WithParamInterface<WineCaptureCase> {};

TEST_P(WineFullCapture, SavesTheRatesBesideTheProgramInTheFormatOfBothSystems) {
    const WineCaptureCase& c = GetParam();
    const ChildResult r = Capture({"--keys", c.keys});
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectRates(folder.rateFile(), SampleStoreRates(c.peso, c.euro, c.dolar));
    // The saved table as pos-host.exe prints it, in UTF-8.
    EXPECT_NE(r.out.find("PESO ARGENTINO"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WineFullCapture,
    testing::Values(
        // A refused zero and its notice on the way, closed with Enter.
        WineCaptureCase{"typed", "{Enter}{Enter}12,5{Enter}6,25{Enter}0,75{Enter}{Enter}", 12.5,
                        6.25, 0.75},
        // The on-screen keypad, down to its Enter button; the question answered by its button.
        WineCaptureCase{"keypad",
                        "{click sbt1}{click sbt2}{click sbtVirgula}{click sbt5}{click sbtEnter}"
                        "{click sbt6}{click sbtEnter}{click sbt9}{click sbtCorrigirClick}"
                        "{click sbt8}{click sbtEnter}{click btnSim}",
                        12.5, 6, 8},
        // The rest of a burst typed ahead of the zero notice is dropped when it opens; the keys
        // after the burst are typed with the notice on the screen.
        WineCaptureCase{
            "typed_ahead_of_the_notice",
            "{burst}1{Enter}0{Enter}2{Enter}3{Enter}{end}{Enter}2{Enter}3{Enter}{Enter}", 1, 2, 3}),
    [](const auto& info) { return std::string(info.param.what); });

// Names that code page 1252 holds travel from the packet's UTF-8 into the file in 1252 and back
// out of cdstool in UTF-8, whichever system wrote the file.
TEST_F(WineCapture, AccentedNamesReachTheFileAsTheOperatorReadsThem) {
    WriteFile(folder.file("packet.json"), R"([
      {"CDTIPORECE": "004", "NMTIPORECE": "DÓLAR AMERICANO", "IDTIPORECE": "6", "CDINDICE": "USD"},
      {"CDTIPORECE": "007", "NMTIPORECE": "CARTÃO", "IDTIPORECE": "2"},
      {"CDTIPORECE": "009", "NMTIPORECE": "PESO ARGENTINO ÇÑ", "IDTIPORECE": "6", "CDINDICE": "ARS"}
    ])");
    const ChildResult r =
        Capture({"--packet", folder.file("packet.json"), "--keys", "3,5{Enter}5,25{Enter}{Enter}"});
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectRates(folder.rateFile(), {{"009", "PESO ARGENTINO ÇÑ", "ARS", 3.5},
                                    {"004", "DÓLAR AMERICANO", "USD", 5.25}});
    EXPECT_NE(r.out.find("DÓLAR AMERICANO"), std::string::npos) << r.out;
}

// The program's folder is the host's (a Windows path with its drive): the parameters file is
// read there and the rate file written there, whatever folder the program was started from. Each
// working folder holds a decoy of its own.
TEST_F(WineCapture, TheProgramsFolderHoldsBothFilesWhateverTheWorkingFolder) {
    const std::string elsewhere = MakeTempDir(folder.path() + "/..", "cwd-");
    WriteParametersFile(folder.file("PARAMETROSQLA.CDS"), "2");
    WriteParametersFile(elsewhere + "/PARAMETROSQLA.CDS", "9");
    Launch launch = wine.launch(folder, {"--headless", "--locale", "pt_BR.UTF-8", "--trace",
                                         "--keys", "1{Enter}2{Enter}3{Enter}{Enter}"});
    launch.options.workDir = elsewhere;
    const ChildResult r = ChildProcess::Run(launch.argv, launch.options, RunLimit);
    const bool strayFile = FileExistsAt(elsewhere + "/cdsMoedas.cds");
    RemoveTree(elsewhere);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_FALSE(strayFile);
    ExpectRates(folder.rateFile(), SampleStoreRates(1, 2, 3));
    const auto calls = TraceLines(r.err, "Mensagem");
    ASSERT_FALSE(calls.empty()) << r.err;
    EXPECT_EQ(calls.back()["idEsquema"], "2");
}

// Every way out but a confirmed save leaves the earlier file as it was, byte for byte, and
// the exit status says which.
struct WineOutcomeCase {
    const char* what;
    const char* keys;
    int status;
};

class WineUnsaved : public WineCapture, public testing::WithParamInterface<WineOutcomeCase> {};

TEST_P(WineUnsaved, LeavesTheEarlierFileAsItWas) {
    const WineOutcomeCase& c = GetParam();
    ASSERT_EQ(Capture({"--keys", "7{Enter}8{Enter}9{Enter}{Enter}"}).exitStatus, 0);
    const std::string before = ReadFile(folder.rateFile());

    const ChildResult r = Capture({"--keys", c.keys, "--grace", "0.2"});
    EXPECT_EQ(r.exitStatus, c.status) << r.describe();
    EXPECT_EQ(ReadFile(folder.rateFile()), before);
    ExpectRates(folder.rateFile(), SampleStoreRates(7, 8, 9));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WineUnsaved,
    testing::Values(WineOutcomeCase{"declined", "1{Enter}2{Enter}3{Enter}{Esc}", 1},
                    WineOutcomeCase{"typed_ahead_of_the_question",
                                    "{burst}1{Enter}2{Enter}3{Enter}4{Enter}{end}{Esc}", 1},
                    WineOutcomeCase{"cancelled", "12{Esc}", 1},
                    WineOutcomeCase{"cancel_button", "1{Enter}{click sbtCancelar}", 1},
                    WineOutcomeCase{"script_ran_out", "12", 3}),
    [](const auto& info) { return std::string(info.param.what); });
