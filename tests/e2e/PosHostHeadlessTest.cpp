// pos-host as a whole process, headless: the capture driven by --keys from the first prompt to
// the rate file, the exit statuses, and a run from a relocated copy of the program's folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/db/DataPacket.h"
#include "platform/rtl/DateUtils.h"
#include "tests/e2e/PosHostFixture.h"

using namespace e2e;

namespace {

const std::vector<std::string> Headless = {"--headless", "--locale", "pt_BR.UTF-8"};

std::vector<std::string> Args(std::vector<std::string> extra) {
    std::vector<std::string> args = Headless;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The sample store's three currencies, as the module asks for them: descending code order.
void ExpectSavedRates(const std::string& file, const std::vector<ExpectedRate>& expected) {
    ASSERT_TRUE(FileExistsAt(file)) << file;
    e2e::ExpectSavedRates(ReadRateFile(file), expected);
}

// A case's description as its test name: gtest takes only letters, digits and '_'.
// The caption of the control `name` in a snapshot's tree, "" when there is none.
std::string Caption(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return node.value("caption", "");
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (const std::string found = Caption(child, name); !found.empty()) return found;
    return {};
}

const auto CaseName = [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
};

}  // namespace

// --- a full capture --------------------------------------------------------------------------

struct CaptureCase {
    const char* what;
    const char* keys;
    double peso, euro, dolar;
    int zeroNotices;  // how many "not above zero" notices the operator saw
};

class FullCapture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(FullCapture, SavesTheRatesTypedForEveryCurrencyAndPrintsThem) {
    const CaptureCase& c = GetParam();
    RuntimeFolder folder;
    const ChildResult r = RunPosHost(folder, Args({"--trace", "--keys", c.keys}));
    ASSERT_EQ(r.exitStatus, 0) << r.describe();

    ExpectSavedRates(folder.rateFile(), SampleStoreRates(c.peso, c.euro, c.dolar));

    // The operator saw the notices asked for, then exactly one question, answered yes.
    const auto calls = TraceLines(r.err, "Mensagem");
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(c.zeroNotices + 1)) << r.err;
    for (int i = 0; i < c.zeroNotices; ++i) {
        EXPECT_EQ(calls[i]["texto"], "Valor da cotação deve ser maior que zero.");
        EXPECT_EQ(calls[i]["tipo"], 3);
    }
    const auto& question = calls.back();
    EXPECT_EQ(question["texto"], "Confirma a alteração nas cotações das moedas?");
    EXPECT_EQ(question["tipo"], 1);
    EXPECT_EQ(question["padraoSim"], "S");
    EXPECT_EQ(question["idEsquema"], "");  // no parameters file
    EXPECT_EQ(question["result"], true);

    // The saved table, read back and printed in UTF-8.
    EXPECT_NE(r.out.find("PESO ARGENTINO"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DOLAR AMERICANO"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("true"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FullCapture,
    ::testing::Values(
        CaptureCase{"typed", "12,5{Enter}6,25{Enter}0,75{Enter}{Enter}", 12.5, 6.25, 0.75, 0},
        // Backspace and Delete edit the text; a separator at the end reads as the digits before.
        CaptureCase{"edited", "129{BS},5{Enter}7,{Enter}0,0001{Enter}{Enter}", 12.5, 7.0, 0.0001,
                    0},
        // Enter on the pre-filled 0,000 and a typed "0," are refused with a notice, closed with
        // Enter; the same currency is asked again.
        CaptureCase{"zero refused", "{Enter}{Enter}0,{Enter}{Enter}3{Enter}2{Enter}1{Enter}{Enter}",
                    3, 2, 1, 2},
        // The on-screen keypad, down to its Enter button; the question answered by its button.
        CaptureCase{"keypad",
                    "{click sbt1}{click sbt2}{click sbtVirgula}{click sbt5}{click sbtEnter}"
                    "{click sbt6}{click sbtEnter}{click sbt9}{click sbtCorrigirClick}{click "
                    "sbt8}{click sbtEnter}{click btnSim}",
                    12.5, 6, 8, 0},
        // Keys typed ahead of the zero notice are dropped when it opens: they neither close it
        // nor leave the rest of the burst to the next currency. The keys after the burst are
        // typed with the notice on the screen.
        CaptureCase{"typed ahead of the notice",
                    "{burst}1{Enter}0{Enter}2{Enter}3{Enter}{end}{Enter}2{Enter}3{Enter}{Enter}", 1,
                    2, 3, 1}),
    CaseName);

// --- exit statuses ---------------------------------------------------------------------------

struct ExitCase {
    const char* what;
    std::vector<std::string> args;  // after the headless ones; "@PACKET" stands for the packet file
    const char* packet;             // file written into the run folder as packet.<ext>; "" none
    const char* packetName;
    int status;
    const char* stderrHas;  // "" when nothing in particular
};

class ExitStatus : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatus, EndsWithTheStatusOfItsOutcome) {
    const ExitCase& c = GetParam();
    RuntimeFolder folder;
    // A case that names its own locale gets no other.
    const bool ownLocale = std::find(c.args.begin(), c.args.end(), "--locale") != c.args.end();
    std::vector<std::string> args = ownLocale ? std::vector<std::string>{"--headless"} : Args({});
    for (std::string a : c.args) {
        if (const auto at = a.find("@PACKET"); at != std::string::npos)
            a.replace(at, 7, folder.file(c.packetName));
        args.push_back(a);
    }
    if (*c.packetName) WriteFile(folder.file(c.packetName), c.packet);
    const ChildResult r = RunPosHost(folder, args);
    EXPECT_EQ(r.exitStatus, c.status) << r.describe();
    EXPECT_FALSE(FileExistsAt(folder.rateFile()))
        << "no outcome but a confirmed one writes the rate file";
    if (*c.stderrHas) {
        EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
    }
}

const char* const OneCurrency =
    R"([{"CDTIPORECE": "010", "NMTIPORECE": "DOLAR", "IDTIPORECE": "6"}])";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ExitStatus,
    ::testing::Values(
        // Esc on the question answers "Não".
        ExitCase{"declined", {"--keys", "1{Enter}2{Enter}3{Enter}{Esc}"}, "", "", 1, ""},
        ExitCase{"declined by click",
                 {"--keys", "1{Enter}2{Enter}3{Enter}{click btnNao}"},
                 "",
                 "",
                 1,
                 ""},
        // An Enter typed ahead of the question does not agree to it; the Esc typed once it is up
        // answers it.
        ExitCase{"typed ahead of the question",
                 {"--keys", "{burst}1{Enter}2{Enter}3{Enter}4{Enter}{end}{Esc}"},
                 "",
                 "",
                 1,
                 ""},
        ExitCase{"double Enter on the last rate",
                 {"--keys", "{burst}1{Enter}2{Enter}3{Enter}{Enter}{end}{Esc}"},
                 "",
                 "",
                 1,
                 ""},
        ExitCase{"cancelled", {"--keys", "12{Esc}"}, "", "", 1, ""},
        ExitCase{"cancel button", {"--keys", "1{Enter}{click sbtCancelar}"}, "", "", 1, ""},
        ExitCase{"no currency",
                 {"--packet", "@PACKET"},
                 R"([{"CDTIPORECE": "001", "NMTIPORECE": "DINHEIRO", "IDTIPORECE": "1"}])",
                 "cash.json",
                 1,
                 ""},
        // Bytes that are no packet reach the module, which shows its error in a notice.
        ExitCase{"broken packet",
                 {"--packet", "@PACKET", "--keys", "{Enter}"},
                 "not a data packet",
                 "broken.cds",
                 1,
                 ""},
        ExitCase{"script ran out", {"--keys", "12", "--grace", "0.2"}, "", "", 3, "script"},
        ExitCase{"no script headless", {"--grace", "0.2"}, "", "", 3, "script"},
        ExitCase{
            "bad json", {"--packet", "@PACKET"}, "[{\"CDTIPORECE\": ", "bad.json", 2, "bad.json"},
        ExitCase{"json not a list",
                 {"--packet", "@PACKET"},
                 "{\"CDTIPORECE\": \"010\"}",
                 "obj.json",
                 2,
                 "lista"},
        ExitCase{"unknown field",
                 {"--packet", "@PACKET"},
                 R"([{"CDMOEDA": "010"}])",
                 "unk.json",
                 2,
                 "campo desconhecido \"CDMOEDA\" (os campos do pacote: CDFILIAL, CDTIPORECE, "
                 "NMTIPORECE, VRTAXAADMI"},
        ExitCase{"text too long",
                 {"--packet", "@PACKET"},
                 R"([{"CDTIPORECE": "0100"}])",
                 "long.json",
                 2,
                 "CDTIPORECE"},
        ExitCase{"text outside 1252",
                 {"--packet", "@PACKET"},
                 R"([{"NMTIPORECE": "RUBLO ₽ \u0420"}])",
                 "rub.json",
                 2,
                 "NMTIPORECE"},
        ExitCase{"number for a text",
                 {"--packet", "@PACKET"},
                 R"([{"CDTIPORECE": 10}])",
                 "num.json",
                 2,
                 "CDTIPORECE"},
        // The same key twice, spelt alike: a tree of the document would keep the last silently.
        ExitCase{"repeated field",
                 {"--packet", "@PACKET"},
                 R"([{"CDTIPORECE": "010", "CDTIPORECE": "011"}])",
                 "rep.json",
                 2,
                 "repetido"},
        ExitCase{"packet from a device", {"--packet", "/dev/zero"}, "", "", 2, "/dev/zero"},
        ExitCase{"missing packet file", {"--packet", "/nonexistent/p.json"}, "", "", 2, "p.json"},
        ExitCase{"unknown option", {"--no-such-option"}, "", "", 2, "--no-such-option"},
        ExitCase{"bad keys script", {"--keys", "12{Nope}"}, "", "", 2, "--keys"},
        // A missing folder is made; one under a file cannot be.
        ExitCase{"snapshots folder under a file",
                 {"--keys", "{snap}", "--snapshots", "@PACKET/snaps"},
                 "plain text",
                 "file.txt",
                 2,
                 "file.txt/snaps"},
        ExitCase{"snapshots folder outside 1252",
                 {"--keys", "{snap}", "--snapshots", "снимки"},
                 "",
                 "",
                 2,
                 "снимки"},
        ExitCase{"module path outside 1252", {"--module", "/tmp/модуль.so"}, "", "", 2, "модуль"},
        ExitCase{"unknown locale", {"--locale", "xx_NOWHERE.UTF-8"}, "", "", 2, "xx_NOWHERE"},
        ExitCase{"bad device", {"--device", "parallel:/dev/lp0"}, "", "", 2, "--device"},
        ExitCase{"missing module",
                 {"--module", "/nonexistent/libNada.so"},
                 "",
                 "",
                 2,
                 "/nonexistent/libNada.so"},
        ExitCase{"not a module", {"--module", "@PACKET"}, "plain text", "fake.so", 2, "fake.so"}),
    CaseName);

// Every ending but a save returns false alike; the last line tells them apart from what a host
// sees: the dialogs, the error report and InputStep.
TEST(ExitStatus, TheLastLineSaysWhichWayTheCaptureEnded) {
    struct Case {
        const char* what;
        const char* keys;
        const char* packet;  // "" for the sample store
        bool rateFileIsAFolder;
        const char* outcome;  // in the line "Resultado: ...", which ends the output of a failure
    };
    const Case cases[] = {
        {"saved", "1{Enter}2{Enter}3{Enter}{Enter}", "", false, "retornou true; cotações gravadas"},
        {"declined", "1{Enter}2{Enter}3{Enter}{click btnNao}", "", false,
         "gravada: a confirmação foi recusada"},
        {"declined by Esc", "1{Enter}2{Enter}3{Enter}{Esc}", "", false,
         "gravada: a confirmação foi recusada"},
        {"cancelled", "12{Esc}", "", false, "gravada: a captura foi cancelada"},
        // The notice of a zero rate is no error: the same prompt follows it.
        {"cancelled after a zero", "0{Enter}{Enter}{click sbtCancelar}", "", false,
         "gravada: a captura foi cancelada"},
        {"no currency", "",
         R"([{"CDTIPORECE": "001", "NMTIPORECE": "DINHEIRO", "IDTIPORECE": "1"}])", false,
         "gravada: o pacote não tem moeda estrangeira"},
        {"error notice", "{Enter}", "not a data packet", false, "gravada: um erro foi mostrado"},
        // The save fails: the error report, then the window stays until its cancel button.
        {"error report", "1{Enter}2{Enter}3{Enter}{Enter}{Enter}{click sbtCancelar}", "", true,
         "gravada: um erro foi mostrado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeFolder folder;
        std::vector<std::string> args = {"--headless", "--locale", "pt_BR.UTF-8", "--grace", "5"};
        if (*c.keys) args.insert(args.end(), {"--keys", c.keys});
        if (*c.packet) {
            const std::string file = folder.file(*c.packet == '[' ? "packet.json" : "packet.cds");
            WriteFile(file, c.packet);
            args.insert(args.end(), {"--packet", file});
        }
        if (c.rateFileIsAFolder) std::filesystem::create_directory(folder.rateFile());
        const ChildResult r = RunPosHost(folder, args);
        const std::size_t at = r.out.find("Resultado: ");
        ASSERT_NE(at, std::string::npos) << r.describe();
        const std::string outcome = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << r.describe();
        if (r.exitStatus != 0) {
            EXPECT_EQ(at + outcome.size() + 1, r.out.size()) << "the outcome is the last line";
        }
    }
}

// A name or a text of any length in a packet is quoted by its start and its length: a message
// stays a line a person can read.
TEST(ExitStatus, ALongNameInAPacketIsQuotedByItsStart) {
    const std::string huge(1'000'000, 'A');
    const std::string head(80, 'A');
    struct Case {
        const char* what;
        std::string packet;
        std::string says;
    };
    const Case cases[] = {
        {"a field name", "[{\"" + huge + "\": \"010\"}]",
         "campo desconhecido \"" + head + "… (1000000 caracteres)\""},
        {"a text too long for its field", "[{\"NMTIPORECE\": \"" + huge + "\"}]",
         "\"" + head + "… (1000000 caracteres)\" tem 1000000 caracteres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeFolder folder;
        WriteFile(folder.file("long.json"), c.packet);
        const ChildResult r = RunPosHost(folder, Args({"--packet", folder.file("long.json")}));
        EXPECT_EQ(r.exitStatus, 2) << r.err.substr(0, 400);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 400);
        EXPECT_LT(r.err.size(), 1000u);
    }
}

TEST(ExitStatus, BrokenPacketIsReportedThroughTheHostDialog) {
    RuntimeFolder folder;
    WriteFile(folder.file("broken.cds"), "not a data packet");
    const ChildResult r = RunPosHost(
        folder, Args({"--trace", "--packet", folder.file("broken.cds"), "--keys", "{Enter}"}));
    ASSERT_EQ(r.exitStatus, 1) << r.describe();
    const auto calls = TraceLines(r.err, "Mensagem");
    ASSERT_EQ(calls.size(), 1u) << r.err;
    EXPECT_EQ(calls[0]["tipo"], 3);
    EXPECT_EQ(calls[0]["mostraDetalhe"], "N");
    EXPECT_EQ(calls[0]["idEsquema"], "");
    EXPECT_FALSE(calls[0]["texto"].get<std::string>().empty());
}

TEST(ExitStatus, ScriptRunningOutEndsAfterTheGracePeriodNotBefore) {
    RuntimeFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const ChildResult r = RunPosHost(folder, Args({"--keys", "1", "--grace", "1.5"}));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(r.exitStatus, 3) << r.describe();
    EXPECT_GE(elapsed, std::chrono::milliseconds(1500));
}

TEST(ExitStatus, WithoutADisplayItRunsHeadlessAndSaysSo) {
    RuntimeFolder folder;
    // No --headless, and no DISPLAY in the environment (RunPosHost removes it).
    const ChildResult r = RunPosHost(
        folder, {"--locale", "pt_BR.UTF-8", "--keys", "1{Enter}2{Enter}3{Enter}{Enter}"});
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_NE(r.err.find("headless"), std::string::npos) << r.err;
    EXPECT_TRUE(FileExistsAt(folder.rateFile()));
}

// A display that is named is where the operator looks: one that does not open ends the run with
// the reason, never in a capture without windows that nobody would see.
TEST(ExitStatus, ANamedDisplayThatDoesNotOpenEndsTheRunWithTheReason) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string display;  // DISPLAY, "" for none
    };
    const std::vector<std::string> keys = {"--locale", "C", "--keys",
                                           "1{Enter}2{Enter}3{Enter}{Enter}"};
    std::vector<std::string> option = keys;
    option.insert(option.end(), {"--display", ":4999"});
    for (const Case& c : {Case{"DISPLAY", keys, ":4999"}, Case{"--display", option, ""}}) {
        SCOPED_TRACE(c.what);
        RuntimeFolder folder;
        const ChildResult r = RunPosHost(folder, c.args, RunLimit, c.display);
        EXPECT_EQ(r.exitStatus, 2) << r.describe();
        EXPECT_NE(r.err.find(":4999"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("headless)"), std::string::npos) << r.err;
        EXPECT_FALSE(FileExistsAt(folder.rateFile()));
    }
}

// An allocation that fails anywhere in the capture ends it with a status and a message, never in
// an abort. A packet of empty records costs its reader far more memory than its bytes.
TEST(ExitStatus, ExhaustedMemoryEndsInAStatusNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit leaves";
#endif
    RuntimeFolder folder;
    const std::vector<db::PacketField> fields{{"X", ftString, 1, "X", true, 1}};
    constexpr std::size_t records = 8'000'000;
    db::DataPacket::Writer writer(fields, records);
    const std::vector<db::FieldValue> empty(1);
    for (std::size_t i = 0; i < records; ++i) writer.Add(empty);
    const std::vector<std::uint8_t> bytes = writer.Finish();
    WriteFile(folder.file("empty.cds"), std::string(bytes.begin(), bytes.end()));

    std::string command = "ulimit -v 600000 && exec '" + folder.posHost() + "'";
    for (const std::string& a :
         Args({"--packet", folder.file("empty.cds"), "--keys", "{Enter}", "--trace"}))
        command += " '" + a + "'";
    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = folder.path();
    const ChildResult r = ChildProcess::Run({"/bin/sh", "-c", command}, o, RunLimit);
    EXPECT_EQ(r.signal, 0) << r.describe();
    EXPECT_EQ(r.exitStatus, 1) << r.describe();
    // The module's notice says why: the reader refuses what its bytes cannot justify, or runs
    // out of memory and says so.
    const auto notices = TraceLines(r.err, "Mensagem");
    ASSERT_EQ(notices.size(), 1u) << r.err;
    EXPECT_NE(notices[0].value("texto", "").find("memória"), std::string::npos) << r.err;
}

// What is not a small regular file is refused before a byte is read: a FIFO would hold the run
// for ever, a huge file would be read whole into memory.
TEST(ExitStatus, APacketThatIsNoSmallFileIsRefusedBeforeReading) {
    RuntimeFolder folder;
    const std::string fifo = folder.file("fifo.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = folder.file("big.cds");
    WriteFile(big, "");
    std::filesystem::resize_file(big, (std::uintmax_t{64} << 20) + 1);
    struct Case {
        std::string path;
        const char* says;
    };
    for (const Case& c : {Case{fifo, "não é um arquivo comum"}, Case{big, "67108865 bytes"}}) {
        SCOPED_TRACE(c.path);
        const ChildResult r =
            RunPosHost(folder, Args({"--packet", c.path}), std::chrono::seconds(20));
        EXPECT_EQ(r.exitStatus, 2) << r.describe();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(Help, ListsEveryOption) {
    RuntimeFolder folder;
    const ChildResult r = RunPosHost(folder, {"--help"});
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    for (const char* option : {"--packet", "--headless", "--keys", "--snapshots", "--grace",
                               "--device", "--trace", "--locale", "--module", "--display"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // The script's every form, and the parser's headings in the language of the rest.
    for (const char* text : {"{burst}...{end}", "Uso:", "OPÇÕES", "mostra esta ajuda"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    for (const char* english : {"Usage", "OPTIONS", "Print this help"})
        EXPECT_EQ(r.out.find(english), std::string::npos) << english << "\n" << r.out;
}

// A help that cannot be written ends as any lost listing: a line on stderr, and the status of
// what was asked.
TEST(Help, AHelpThatCannotBeWrittenIsSaidOnStderr) {
    for (const auto to :
         {ChildProcess::Options::Stdout::Full, ChildProcess::Options::Stdout::ClosedPipe}) {
        RuntimeFolder folder;
        ChildProcess::Options o = PosHostEnvironment("");
        o.stdoutTo = to;
        const ChildResult r = ChildProcess::Run({folder.posHost(), "--help"}, o, RunLimit);
        EXPECT_EQ(r.signal, 0) << r.describe();
        EXPECT_EQ(r.exitStatus, 0) << r.describe();
        EXPECT_NE(r.err.find("a ajuda não pôde ser escrita"), std::string::npos) << r.err;
    }
}

// The parser's own complaints come in Portuguese like every other text, and --grace keeps to a
// sane range.
TEST(Help, TheCommandLinesErrorsArePortuguese) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--no-such-option"}, "argumento inesperado: --no-such-option"},
        {{"--grace"}, "--grace: falta o valor"},
        {{"--grace", "abc"}, "--grace: \"abc\" não é um valor aceito"},
        {{"--grace", "3601"}, "--grace: 3601 segundos fora do intervalo de 0 a 3600"},
        {{"--grace", "nan"}, "--grace: nan segundos fora do intervalo"},
        {{"--grace", "1e9"}, "--grace: 1e9 segundos fora do intervalo"},
    };
    RuntimeFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ChildResult r = RunPosHost(folder, c.args);
        EXPECT_EQ(r.exitStatus, 2) << r.describe();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        for (const char* english : {"expected", "required", "convert", "Run with"})
            EXPECT_EQ(r.err.find(english), std::string::npos) << r.err;
    }
}

// Numbers in messages as the operator's locale writes them; the system's reasons in the
// operator's language, where the system has it.
TEST(ExitStatus, MessagesSpeakTheOperatorsLocale) {
    struct Case {
        const char* locale;
        const char* says;
    };
    for (const Case& c : {Case{"pt_BR.UTF-8", "após 0,1 s"}, Case{"C", "após 0.1 s"}}) {
        SCOPED_TRACE(c.locale);
        RuntimeFolder folder;
        const ChildResult r = RunPosHost(
            folder, {"--headless", "--locale", c.locale, "--keys", "1", "--grace", "0.1"});
        EXPECT_EQ(r.exitStatus, 3) << r.describe();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }

    const locale_t brazil = newlocale(LC_ALL_MASK, "pt_BR.UTF-8", locale_t{});
    ASSERT_NE(brazil, locale_t{});
    const std::string missing = strerror_l(ENOENT, brazil);
    freelocale(brazil);
    ASSERT_NE(missing, "No such file or directory") << "the C library's texts are not installed";
    RuntimeFolder folder;
    const ChildResult r = RunPosHost(
        folder, {"--headless", "--locale", "pt_BR.UTF-8", "--packet", "/nonexistent/p.json"});
    EXPECT_EQ(r.exitStatus, 2) << r.describe();
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
}

// --- the outcome on a standard output that fails ---------------------------------------------

struct OutputCase {
    const char* what;
    ChildProcess::Options::Stdout to;
    const char* keys;
    int status;  // still whether the rates were saved
};

class FailingOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(FailingOutput, TheStatusStillTellsTheOutcomeAndStderrSaysTheListingWasLost) {
    const OutputCase& c = GetParam();
    RuntimeFolder folder;
    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = folder.path();
    o.stdoutTo = c.to;
    std::vector<std::string> args = Args({"--keys", c.keys});
    args.insert(args.begin(), folder.posHost());
    const ChildResult r = ChildProcess::Run(args, o, RunLimit);
    EXPECT_EQ(r.signal, 0) << r.describe();
    EXPECT_EQ(r.exitStatus, c.status) << r.describe();
    EXPECT_EQ(FileExistsAt(folder.rateFile()), c.status == 0);
    EXPECT_NE(r.err.find("não pôde ser escrito na saída padrão"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FailingOutput,
    ::testing::Values(
        OutputCase{"saved reader gone", ChildProcess::Options::Stdout::ClosedPipe,
                   "1{Enter}2{Enter}3{Enter}{Enter}", 0},
        OutputCase{"saved disk full", ChildProcess::Options::Stdout::Full,
                   "1{Enter}2{Enter}3{Enter}{Enter}", 0},
        OutputCase{"cancelled reader gone", ChildProcess::Options::Stdout::ClosedPipe, "1{Esc}", 1},
        OutputCase{"cancelled disk full", ChildProcess::Options::Stdout::Full, "1{Esc}", 1}),
    CaseName);

// --- texts from outside on the terminal -------------------------------------------------------

// A name in a packet must not be able to change the terminal's colours, ring its bell or retitle
// its window: in the listing and in messages it is shown escaped.
TEST(TerminalOutput, ControlCharactersFromThePacketAreShownEscaped) {
    RuntimeFolder folder;
    WriteFile(
        folder.file("esc.json"),
        R"([{"CDTIPORECE": "010", "NMTIPORECE": "DOLAR\u001b[31m\u0007", "IDTIPORECE": "6"}])");
    WriteFile(folder.file("long.json"), R"([{"CDTIPORECE": "0\u001b]0;x\u0007"}])");
    const ChildResult saved = RunPosHost(
        folder, Args({"--packet", folder.file("esc.json"), "--keys", "5{Enter}{Enter}"}));
    ASSERT_EQ(saved.exitStatus, 0) << saved.describe();
    EXPECT_NE(saved.out.find("DOLAR\\x1B[31m\\x07"), std::string::npos) << saved.out;
    const ChildResult refused = RunPosHost(folder, Args({"--packet", folder.file("long.json")}));
    ASSERT_EQ(refused.exitStatus, 2) << refused.describe();
    EXPECT_NE(refused.err.find("\"0\\x1B]0;x\\x07\""), std::string::npos) << refused.err;
    for (const ChildResult* r : {&saved, &refused}) {
        EXPECT_EQ(r->out.find_first_of(std::string("\x1b\x07", 2)), std::string::npos) << r->out;
        EXPECT_EQ(r->err.find_first_of(std::string("\x1b\x07", 2)), std::string::npos) << r->err;
    }
}

// --- the environment and the program's folder ------------------------------------------------

TEST(Environment, ALocaleItNamesThatIsNotInstalledFallsBackToCWithOneLine) {
    RuntimeFolder folder;
    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = folder.path();
    o.env["LC_ALL"] = "xx_NOWHERE.UTF-8";
    const ChildResult r = ChildProcess::Run(
        {folder.posHost(), "--headless", "--keys", "1.5{Enter}2{Enter}3{Enter}{Enter}"}, o,
        RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    std::size_t ours = 0;
    for (std::size_t at = r.err.find("pos-host:"); at != std::string::npos;
         at = r.err.find("pos-host:", at + 1))
        ++ours;
    EXPECT_EQ(ours, 1u) << r.err;
    EXPECT_NE(r.err.find("xx_NOWHERE.UTF-8"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("localidade C"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("--locale"), std::string::npos) << "the option was not given: " << r.err;
    // C's separator is the point.
    const std::vector<SavedRate> rates = ReadRateFile(folder.rateFile());
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_DOUBLE_EQ(rates[0].rate, 1.5);
}

// `make run` on a machine without a locale: the sample store is Brazilian, so its numbers read in
// pt_BR unless ARGS names another locale. Run from a build folder of its own, already built
// (-o build), so that the rate file lands there.
TEST(Environment, MakeRunShowsTheSampleStoreInPtBrUnlessArgsNamesALocale) {
    struct Case {
        const char* args;
        const char* listed;  // the first rate as the saved table is printed
    };
    for (const Case& c :
         {Case{"--headless --keys 12,5{Enter}6,25{Enter}0,75{Enter}{Enter}", "12,5"},
          Case{"--locale C --headless --keys 12.5{Enter}6.25{Enter}0.75{Enter}{Enter}", "12.5"}}) {
        SCOPED_TRACE(c.args);
        const std::string build = MakeTempDir(BinDir() + "/../e2e-runs", "make-");
        CopyRuntime(build + "/bin", true);
        ChildProcess::Options o = PosHostEnvironment("");
        o.unsetEnv.insert(o.unsetEnv.end(),
                          {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME", "MAKEFLAGS", "MFLAGS"});
        o.workDir = build;
        const ChildResult r = ChildProcess::Run(
            {"/usr/bin/make", "-s", "-o", "programs", "-f", COT_SOURCE_DIR "/Makefile", "run",
             "BUILD=" + build, std::string("ARGS=") + c.args},
            o, RunLimit);
        EXPECT_EQ(r.exitStatus, 0) << r.describe();
        const std::vector<SavedRate> rates = ReadRateFile(build + "/bin/cdsMoedas.cds");
        ASSERT_EQ(rates.size(), 3u) << r.describe();
        EXPECT_DOUBLE_EQ(rates[0].rate, 12.5);
        EXPECT_DOUBLE_EQ(rates[2].rate, 0.75);
        EXPECT_NE(r.out.find(std::string("  ") + c.listed + " "), std::string::npos) << r.out;
        RemoveTree(build);
    }
}

// The module saves beside the program under a 1252 path: a folder that 1252 cannot name would
// fail the capture only at its end, after the operator typed every rate.
TEST(Environment, MakeRunWithoutADisplayShowsTheSampleCaptureHeadlessAndEndsWell) {
    const std::string build = MakeTempDir(BinDir() + "/../e2e-runs", "make-");
    CopyRuntime(build + "/bin", true);
    ChildProcess::Options o = PosHostEnvironment("");
    o.unsetEnv.insert(o.unsetEnv.end(), {"DISPLAY", "LANG", "LC_ALL", "MAKEFLAGS", "MFLAGS"});
    o.workDir = build;
    const ChildResult r = ChildProcess::Run({"/usr/bin/make", "-s", "-o", "programs", "-f",
                                             COT_SOURCE_DIR "/Makefile", "run", "BUILD=" + build},
                                            o, RunLimit);
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(build + "/bin/cdsMoedas.cds", SampleStoreRates(12.5, 6.25, 0.75));
    // The table as saved, the pictures where it says, and how to see the real window.
    EXPECT_NE(r.out.find("  12,5 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(build + "/run-snapshots"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DISPLAY"), std::string::npos) << r.out;
    EXPECT_TRUE(FileExistsAt(build + "/run-snapshots/snap-001-1-frmOutrasMoedas.png"));
    EXPECT_TRUE(FileExistsAt(build + "/run-snapshots/snap-002-2-frmMensagem.png")) << r.out;
    RemoveTree(build);
}

TEST(Relocated, AFolderThat1252CannotNameStopsTheRunBeforeAnyCapture) {
    const std::string parent = MakeTempDir(BinDir() + "/../e2e-runs", "касса-");
    {
        RuntimeFolder folder(false, parent);
        const ChildResult r =
            RunPosHost(folder, Args({"--trace", "--keys", "1{Enter}2{Enter}3{Enter}{Enter}"}));
        EXPECT_EQ(r.exitStatus, 2) << r.describe();
        EXPECT_NE(r.err.find(std::filesystem::canonical(folder.path()).string()), std::string::npos)
            << r.err;
        EXPECT_TRUE(TraceLines(r.err, "Mensagem").empty()) << "no capture started";
        EXPECT_FALSE(FileExistsAt(folder.rateFile()));
    }
    RemoveTree(parent);
}

// --- trace of the keyboard display -----------------------------------------------------------

TEST(Trace, ShowsTheDeviceEchoAndTheDeviceChangesWhatEscDoes) {
    RuntimeFolder folder;
    WriteFile(folder.file("one.json"), OneCurrency);
    const std::string snaps = folder.file("snaps");
    std::filesystem::create_directory(snaps);
    // With the device present Esc alone does nothing; Up then Esc cancels.
    const ChildResult r =
        RunPosHost(folder, Args({"--trace", "--device", "sim", "--packet", folder.file("one.json"),
                                 "--snapshots", snaps, "--keys", "7{Esc}{snap}{Up}{Esc}"}));
    ASSERT_EQ(r.exitStatus, 1) << r.describe();

    const auto moves = TraceLines(r.err, "ProcTeclGoToXY");
    const auto writes = TraceLines(r.err, "ProcTeclDispStr");
    ASSERT_EQ(moves.size(), 2u) << r.err;
    ASSERT_EQ(writes.size(), 2u) << r.err;
    for (const auto& m : moves) {
        EXPECT_EQ(m["row"], 2);
        EXPECT_EQ(m["column"], moves[0]["column"]);
    }
    // The blank covers the longest value the editor allows, then the value itself.
    EXPECT_EQ(writes[0]["text"], std::string(15, ' '));
    EXPECT_EQ(writes[1]["text"], "7");
    EXPECT_TRUE(TraceLines(r.err, "Mensagem").empty());

    // After the first Esc the window still asks, and the simulated display beside it shows the
    // echo where the trace put it.
    const std::string window = snaps + "/snap-001-1-frmOutrasMoedas.json";
    const std::string display = snaps + "/snap-001-2-frmVisorSimulado.json";
    ASSERT_TRUE(FileExistsAt(window) && FileExistsAt(display)) << "the first Esc closed the window";
    EXPECT_EQ(Caption(nlohmann::json::parse(ReadFile(window)), "lblInput"), "7");
    const int column = moves[0]["column"];
    EXPECT_EQ(Caption(nlohmann::json::parse(ReadFile(display)), "lblLinha2"),
              std::string(static_cast<std::size_t>(column - 1), ' ') + "7" +
                  std::string(static_cast<std::size_t>(40 - column), ' '));
}

TEST(Trace, ASerialDisplayThatStopsTakingBytesIsDroppedWithOneLine) {
    // A pseudo-terminal stands in for the customer display; it is unplugged once pos-host has
    // initialised it, while the operator is still typing.
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // pos-host must not inherit the master, or the display would stay plugged in through it;
    // the slave stays open here until pos-host has opened its own, so the line never hangs up
    // before that.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    RuntimeFolder folder;
    std::string keys;
    for (int i = 0; i < 40; ++i) keys += "1{BS}";
    keys += "{Esc}";  // without a display a lone Esc cancels
    Launch launch = NativeLaunch(
        folder, Args({"--trace", "--device", std::string("serial:") + name, "--keys", keys}));
    ChildProcess child(launch.argv, launch.options);
    pollfd p{master, POLLIN, 0};
    char init[16];
    ASSERT_TRUE(poll(&p, 1, 10000) == 1 && read(master, init, sizeof init) > 0)
        << "the display was never initialised";
    close(master);
    close(slave);
    const ChildResult r = child.wait(RunLimit);
    ASSERT_EQ(r.exitStatus, 1) << r.describe();
    std::size_t dropped = 0;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "TecladoDesligado") {
            ++dropped;
            EXPECT_EQ(j["setting"], std::string("serial:") + name + ",9600");
        }
    }
    EXPECT_EQ(dropped, 1u) << r.err;
    EXPECT_NE(r.err.find("o visor não aceitou a escrita"), std::string::npos) << r.err;
}

TEST(Trace, WithoutTheFlagNothingIsTraced) {
    RuntimeFolder folder;
    const ChildResult r = RunPosHost(folder, Args({"--keys", "12{Esc}"}));
    ASSERT_EQ(r.exitStatus, 1) << r.describe();
    EXPECT_EQ(r.err.find("\"call\""), std::string::npos) << r.err;
}

// --- relocation ------------------------------------------------------------------------------

TEST(Relocated, RunsFromACopyOfTheFolderAndWritesThere) {
    // A real copy, in another file system when /tmp is one: nothing may point back at bin.
    RuntimeFolder folder(true, std::filesystem::temp_directory_path().string());
    WriteParametersFile(folder.file("PARAMETROSQLA.CDS"), "2");
    const ChildResult r =
        RunPosHost(folder, Args({"--trace", "--keys", "12,5{Enter}6,25{Enter}0,75{Enter}{Enter}"}));
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    ExpectSavedRates(folder.rateFile(), SampleStoreRates(12.5, 6.25, 0.75));
    // The scheme of the copy's own parameters file reached the dialog.
    const auto calls = TraceLines(r.err, "Mensagem");
    ASSERT_FALSE(calls.empty()) << r.err;
    EXPECT_EQ(calls.back()["idEsquema"], "2");

    // The copy's data tool reads what the copy's module wrote.
    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = folder.path();
    const ChildResult json =
        ChildProcess::Run({folder.file("cdstool"), "to-json", folder.rateFile()}, o, RunLimit);
    ASSERT_EQ(json.exitStatus, 0) << json.describe();
    const nlohmann::json table = nlohmann::json::parse(json.out);
    ASSERT_EQ(table["records"].size(), 3u) << json.out;
    EXPECT_EQ(table["records"][0]["CDTIPORECE"], "012");
    EXPECT_EQ(table["records"][0]["VRCOTACAO"], 12.5);
    EXPECT_TRUE(table["records"][0]["VRORIG"].is_null());
}

TEST(Relocated, ALibraryPlantedInTheWorkingFolderIsNeverLoaded) {
    // The libraries pos-host takes from the system, each planted where the operator starts it:
    // the loader must look for them only in the program's folder and the system's.
    RuntimeFolder folder;
    const std::string workDir = MakeTempDir(folder.path() + "/..", "planted-");
    for (const char* name : {"libz.so.1", "libcairo.so.2", "libX11.so.6", "libstdc++.so.6"})
        std::filesystem::copy_file(COT_PLANTED_LIBRARY, workDir + "/" + name);
    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = workDir;
    const ChildResult r = ChildProcess::Run(
        {folder.posHost(), "--headless", "--keys", "4{Enter}5{Enter}6{Enter}{Enter}"}, o, RunLimit);
    EXPECT_EQ(r.exitStatus, 0) << r.describe();
    EXPECT_FALSE(FileExistsAt(workDir + "/planted-library-was-loaded"));
    ExpectSavedRates(folder.rateFile(), SampleStoreRates(4, 5, 6));
    RemoveTree(workDir);
}

// --- snapshots -------------------------------------------------------------------------------

TEST(Snapshots, EverySnapWritesEachVisibleWindowNumberedInOrder) {
    RuntimeFolder folder;
    const std::string snaps = folder.file("snaps");
    std::filesystem::create_directory(snaps);
    // The first at the first prompt, the second with the question open over the capture window.
    const ChildResult r = RunPosHost(
        folder,
        Args({"--keys", "7{snap}{Enter}8{Enter}9{Enter}{snap}{Esc}", "--snapshots", snaps}));
    ASSERT_EQ(r.exitStatus, 1) << r.describe();

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(snaps))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 6u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0], "snap-001-1-frmOutrasMoedas.json");
    EXPECT_EQ(names[1], "snap-001-1-frmOutrasMoedas.png");
    EXPECT_EQ(names[2], "snap-002-1-frmOutrasMoedas.json");
    EXPECT_EQ(names[4].rfind("snap-002-2-", 0), 0u) << "the question, the second visible window";

    const std::string png = ReadFile(snaps + "/" + names[1]);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The tree tells what the operator saw: the value typed at the first prompt.
    const nlohmann::json tree = nlohmann::json::parse(ReadFile(snaps + "/" + names[0]));
    EXPECT_EQ(tree["name"], "frmOutrasMoedas");
    EXPECT_EQ(Caption(tree, "lblInput"), "7") << tree.dump(1);

    // The question stands beside the list of accepted rates, never over it.
    const nlohmann::json window = nlohmann::json::parse(ReadFile(snaps + "/" + names[2]));
    const nlohmann::json question = nlohmann::json::parse(ReadFile(snaps + "/" + names[4]));
    nlohmann::json list;
    for (const auto& child : window["children"])
        if (child.value("name", "") == "panLista") list = child["bounds"];
    ASSERT_TRUE(list.is_array()) << window.dump(1);
    const int left = window["bounds"][0].get<int>() + list[0].get<int>();
    const int top = window["bounds"][1].get<int>() + list[1].get<int>();
    const int right = left + list[2].get<int>(), bottom = top + list[3].get<int>();
    const nlohmann::json& q = question["bounds"];
    const int qLeft = q[0], qTop = q[1], qRight = qLeft + q[2].get<int>(),
              qBottom = qTop + q[3].get<int>();
    EXPECT_TRUE(qRight <= left || qLeft >= right || qBottom <= top || qTop >= bottom)
        << question["bounds"].dump() << " over the list at " << left << "," << top;
}

// {snap} writes only where --snapshots says: without it the run stops before the capture, and
// the working folder stays as it was.
TEST(Snapshots, ASnapWithoutAFolderIsAUsageError) {
    RuntimeFolder folder;
    const std::string work = MakeTempDir(folder.path(), "work-");
    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = work;
    const ChildResult r =
        ChildProcess::Run({folder.posHost(), "--headless", "--keys", "7{snap}{Esc}"}, o, RunLimit);
    EXPECT_EQ(r.exitStatus, 2) << r.describe();
    EXPECT_NE(r.err.find("--snapshots"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(work));
}

// The reason given is why the folder could not be made, not that it is missing afterwards.
TEST(Snapshots, AFolderThatCannotBeMadeGivesTheRealReason) {
    RuntimeFolder folder;
    // No one may make a folder here, root included; the system's own reason is the one expected.
    const std::string where = "/sys/cotacoes-snaps";
    ASSERT_NE(mkdir(where.c_str(), 0700), 0);
    const std::string reason = std::strerror(errno);
    ASSERT_NE(errno, ENOENT);
    const ChildResult r = RunPosHost(
        folder, {"--headless", "--locale", "C", "--keys", "{snap}", "--snapshots", where});
    EXPECT_EQ(r.exitStatus, 2) << r.describe();
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
}

TEST(Snapshots, AMissingFolderIsMadeAndAnAccentedNameKeepsBothHalves) {
    RuntimeFolder folder;
    const std::string snaps = folder.file("capturas-ção/hoje");
    const ChildResult r =
        RunPosHost(folder, Args({"--keys", "7{snap}{Esc}", "--snapshots", snaps}));
    ASSERT_EQ(r.exitStatus, 1) << r.describe();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(snaps))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"snap-001-1-frmOutrasMoedas.json",
                                               "snap-001-1-frmOutrasMoedas.png"}));
    EXPECT_EQ(r.err.find("{snap}"), std::string::npos) << r.err;
}

TEST(Relocated, TheInstallRuleLaysOutAFolderThatRuns) {
    const std::string base =
        MakeTempDir(std::filesystem::temp_directory_path().string(), "install-");
    const std::string prefix = base + "/pos";
    const ChildResult install = ChildProcess::Run(
        {COT_CMAKE_COMMAND, "--install", COT_BUILD_DIR, "--prefix", prefix}, {}, RunLimit);
    ASSERT_EQ(install.exitStatus, 0) << install.describe();
    // What the program needs and nothing more: no test program, no library that only tests load.
    std::vector<std::string> installed;
    for (const auto& entry : std::filesystem::directory_iterator(prefix))
        installed.push_back(entry.path().filename().string());
    std::sort(installed.begin(), installed.end());
    const std::vector<std::string> expected = {"cdstool",
                                               "fonts.conf",
                                               "libOutrasMoedas.so",
                                               "libbackend_headless.so",
                                               "libbackend_x11.so",
                                               "libclasses.so",
                                               "libdb.so",
                                               "libhostcommon.so",
                                               "libhostdevice2.so",
                                               "libhostkeyboard.so",
                                               "librtl.so",
                                               "libvcl.so",
                                               "libwinapi.so",
                                               "pos-host"};
    EXPECT_EQ(installed, expected);

    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = base;
    const ChildResult r =
        ChildProcess::Run({prefix + "/pos-host", "--headless", "--locale", "pt_BR.UTF-8", "--keys",
                           "4{Enter}5{Enter}6{Enter}{Enter}"},
                          std::move(o), RunLimit);
    EXPECT_EQ(r.exitStatus, 0) << r.describe();
    // The installed tool reads what the installed program wrote.
    const ChildResult shown = ChildProcess::Run(
        {prefix + "/cdstool", "show", prefix + "/cdsMoedas.cds"}, PosHostEnvironment(""), RunLimit);
    EXPECT_EQ(shown.exitStatus, 0) << shown.describe();
    EXPECT_NE(shown.out.find("EURO"), std::string::npos) << shown.out;
    RemoveTree(base);
}
