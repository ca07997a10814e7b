// cdstool as a whole process on real files: conversions that give the file back, the text
// forms, and bad input (a message on standard error and status 2).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/pos-host/PacketFile.h"
#include "data/TRecordLayout.h"
#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "tests/support/WideOfUtf8.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#ifdef _WIN32
// The tool as a process of its own, its arguments quoted as the C runtime splits them, its
// output into files.
ToolRun cdstool(const std::vector<std::string>& args, const fs::path& scratch) {
    const fs::path outFile = scratch / "stdout", errFile = scratch / "stderr";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto open = [&](const fs::path& p) {
        return CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE out = open(outFile), err = open(errFile);
    std::wstring command = L"\"" + WideOfUtf8(CDSTOOL_PATH) + L"\"";
    for (const std::string& a : args) {
        std::wstring quoted = L" \"";
        for (wchar_t c : WideOfUtf8(a))
            quoted += c == L'"' ? std::wstring(L"\\\"") : std::wstring(1, c);
        command += quoted + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ToolRun run;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        run.status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

struct Scratch {
    fs::path dir;
    Scratch() {
        dir = fs::temp_directory_path() / ("cdstool-" + std::to_string(GetCurrentProcessId()) +
                                           "-" + std::to_string(GetTickCount64()));
        fs::create_directories(dir);
    }
#else
ToolRun cdstool(const std::vector<std::string>& args, const fs::path& scratch) {
    const fs::path outFile = scratch / "stdout", errFile = scratch / "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(outFile.c_str(), "w", stdout) ||
            !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(CDSTOOL_PATH)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(CDSTOOL_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ToolRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

struct Scratch {
    fs::path dir;
    Scratch() {
        char pattern[] = "/tmp/cdstoolXXXXXX";
        dir = ::mkdtemp(pattern);
    }
#endif
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const char* name, const std::string& content) const {
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }
};

// A file of every kind of field, with the awkward values: 1252 letters, empty fields, -0,
// the extremes of integers and dates, a comma and a quote in a text.
std::string writeAllKinds(const fs::path& file) {
    TClientDataSet ds(nullptr);
    TFieldDef& code = ds.FieldDefs().Add("CDTIPORECE", ftString, 3);
    code.SetDisplayLabel(
        "C\xF3"
        "digo");
    code.SetDisplayWidth(3);
    ds.FieldDefs().Add("NMTIPORECE", ftString, 40).SetVisible(false);
    ds.FieldDefs().Add("VRCOTACAO", ftFloat);
    ds.FieldDefs().Add("NRCONTA", ftInteger);
    ds.FieldDefs().Add("DTCOTACAO", ftDate);
    ds.FieldDefs().Add("DisplayOK", ftBoolean);
    ds.CreateDataSet();
    const auto add = [&](const char* c, const char* n, double v, std::int64_t i, TDateTime d,
                         bool b) {
        ds.Append();
        ds.FieldByName("CDTIPORECE").SetAsString(c);
        ds.FieldByName("NMTIPORECE").SetAsString(n);
        ds.FieldByName("VRCOTACAO").SetAsFloat(v);
        ds.FieldByName("NRCONTA").SetAsInteger(i);
        ds.FieldByName("DTCOTACAO").SetAsDateTime(d);
        ds.FieldByName("DisplayOK").SetAsBoolean(b);
        ds.Post();
    };
    add("009", "EURO, \"comum\"", 6.25, INT64_MAX, EncodeDate(2024, 3, 15), true);
    add("\xC9", "D\xD3LAR \x80", -0.0, INT64_MIN, EncodeDate(1, 1, 1), false);
    add("1", "", 0.1 + 0.2, 0, EncodeDate(9999, 12, 31), true);
    ds.Append();
    ds.Post();  // every field empty
    ds.SaveToFile(file.string());
    return file.string();
}

}  // namespace

TEST(CdsTool, FromJsonOfToJsonGivesBackTheSameFile) {
    Scratch s;
    const std::string original = writeAllKinds(s.dir / "all.cds");
    const ToolRun json = cdstool({"to-json", original}, s.dir);
    ASSERT_EQ(json.status, 0) << json.err;
    const std::string jsonFile = s.Write("all.json", json.out);
    const ToolRun back = cdstool({"from-json", jsonFile, (s.dir / "back.cds").string()}, s.dir);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(slurp(s.dir / "back.cds"), slurp(original));

    // The module's own rate table, declared from its layout.
    TClientDataSet moedas(nullptr);
    TRecordLayout::MoedasLayout().DefineFields(moedas);
    moedas.CreateDataSet();
    moedas.Insert();
    moedas.FieldByName("CDTIPORECE").SetAsString("009");
    moedas.FieldByName("NMTIPORECE").SetAsString(AnsiString(40, 'E'));
    moedas.FieldByName("VRCOTACAO").SetAsFloat(6.125);
    moedas.FieldByName("DTCOTACAO").SetAsDateTime(EncodeDate(2024, 3, 15) + 0.4);
    moedas.Post();
    const std::string rates = (s.dir / "cdsMoedas.cds").string();
    moedas.SaveToFile(rates);
    const ToolRun json2 = cdstool({"to-json", rates}, s.dir);
    ASSERT_EQ(json2.status, 0) << json2.err;
    const ToolRun back2 =
        cdstool({"from-json", s.Write("m.json", json2.out), (s.dir / "m.cds").string()}, s.dir);
    ASSERT_EQ(back2.status, 0) << back2.err;
    EXPECT_EQ(slurp(s.dir / "m.cds"), slurp(rates));
}

// The file format is the same on every platform: the table of the committed JSON, written by the
// tool on Linux and on Windows, gives the committed bytes, and the JSON back gives the JSON
// (ctest starts the suite in bin/, where the build copies the fixtures).
TEST(CdsTool, TheSameTableGivesTheSameBytesOnEveryPlatform) {
    Scratch s;
    const fs::path fixtures = "cdstool-fixtures";
    const std::string json = slurp(fixtures / "rates.json");
    const std::string expected = slurp(fixtures / "rates.cds");
    ASSERT_FALSE(json.empty());
    ASSERT_FALSE(expected.empty());
    const ToolRun write = cdstool(
        {"from-json", (fixtures / "rates.json").string(), (s.dir / "rates.cds").string()}, s.dir);
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(slurp(s.dir / "rates.cds"), expected);
    const ToolRun read = cdstool({"to-json", (fixtures / "rates.cds").string()}, s.dir);
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, json);
}

TEST(CdsTool, JsonFormHasFieldsThenRecords) {
    Scratch s;
    const ToolRun run = cdstool({"to-json", writeAllKinds(s.dir / "all.cds")}, s.dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(
        doc["fields"][0],
        nlohmann::json::parse(
            R"({"name": "CDTIPORECE", "type": "string", "size": 3, "label": "Código", "visible": true, "displayWidth": 3})"));
    EXPECT_EQ(doc["fields"][1]["visible"], false);
    EXPECT_EQ(doc["fields"][2]["type"], "float");
    EXPECT_FALSE(doc["fields"][2].contains("size"));
    EXPECT_EQ(doc["records"][0]["DTCOTACAO"], "2024-03-15");
    EXPECT_EQ(doc["records"][0]["NRCONTA"], INT64_MAX);
    EXPECT_EQ(doc["records"][1]["NMTIPORECE"], "DÓLAR €");
    EXPECT_EQ(doc["records"][1]["DTCOTACAO"], "0001-01-01");
    EXPECT_TRUE(std::signbit(doc["records"][1]["VRCOTACAO"].get<double>()));
    EXPECT_EQ(doc["records"][2]["VRCOTACAO"].get<double>(), 0.1 + 0.2);
    EXPECT_TRUE(doc["records"][2]["NMTIPORECE"].is_null());
    EXPECT_EQ(doc["records"][3],
              nlohmann::json::parse(R"({"CDTIPORECE": null, "NMTIPORECE": null, "VRCOTACAO": null,
        "NRCONTA": null, "DTCOTACAO": null, "DisplayOK": null})"));
}

TEST(CdsTool, ShowAndCsv) {
    Scratch s;
    const std::string json =
        R"({"fields": [{"name": "CDTIPORECE", "type": "string", "size": 3, "label": "Código"},
        {"name": "NMTIPORECE", "type": "string", "size": 40, "visible": false}, {"name": "VRCOTACAO", "type": "float"}],
        "records": [{"CDTIPORECE": "009", "NMTIPORECE": "EURO, \"comum\"", "VRCOTACAO": 6.25}, {"CDTIPORECE": "4"}]})";
    const std::string file = (s.dir / "t.cds").string();
    ASSERT_EQ(cdstool({"from-json", s.Write("t.json", json), file}, s.dir).status, 0);

    const ToolRun show = cdstool({"show", file}, s.dir);
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out, "Arquivo: " + file +
                            "\n"
                            "Campos (3):\n"
                            "# | nome       | tipo   | tamanho | rótulo     | visível | largura\n"
                            "1 | CDTIPORECE | string | 3       | Código     | sim     | 3\n"
                            "2 | NMTIPORECE | string | 40      | NMTIPORECE | não     | 40\n"
                            "3 | VRCOTACAO  | float  |         | VRCOTACAO  | sim     | 10\n"
                            "\n"
                            "Registros (2):\n"
                            "CDTIPORECE | NMTIPORECE    | VRCOTACAO\n"
                            "009        | EURO, \"comum\" | 6.25\n"
                            "4          |               |\n");

    const ToolRun csv = cdstool({"to-csv", file}, s.dir);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "CDTIPORECE,NMTIPORECE,VRCOTACAO\r\n009,\"EURO, \"\"comum\"\"\",6.25\r\n4,,\r\n");
}

// The fields of one CSV line, by RFC 4180's quoting.
std::vector<std::string> CsvFields(const std::string& line, char separator) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

TEST(CdsTool, SpreadsheetCsvReadsBackAsTheSameValuesByTheLocalesRules) {
    struct Case {
        const char* locale;
        char separator, decimal;
        const char* date;  // 2027-01-05 as the locale writes it
    };
    Scratch s;
    const std::string file = (s.dir / "t.cds").string();
    const std::string json =
        R"({"fields": [{"name": "NMTIPORECE", "type": "string", "size": 40},
        {"name": "VRCOTACAO", "type": "float"}, {"name": "DTCOTACAO", "type": "date"}],
        "records": [{"NMTIPORECE": "EURO; \"comum\"", "VRCOTACAO": 1234.5678, "DTCOTACAO": "2027-01-05"},
        {"NMTIPORECE": "PESO", "VRCOTACAO": 0.0001}]})";
    ASSERT_EQ(cdstool({"from-json", s.Write("t.json", json), file}, s.dir).status, 0);
    for (const Case& c : {Case{"pt_BR.UTF-8", ';', ',', "05/01/2027"},
#ifdef _WIN32
                          Case{"C", ',', '.', "01/05/2027"}}) {  // the invariant locale
#else
                          Case{"C", ',', '.', "01/05/27"}}) {  // glibc's %m/%d/%y
#endif
        SCOPED_TRACE(c.locale);
        const ToolRun r = cdstool({"to-csv", file, "--spreadsheet", "--locale", c.locale}, s.dir);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.out.rfind("\xEF\xBB\xBF", 0), 0u) << "a spreadsheet needs the mark for UTF-8";
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(r.out.substr(3));
        for (std::string line; std::getline(lines, line, '\n');) {
            ASSERT_EQ(line.back(), '\r');
            line.pop_back();
            rows.push_back(CsvFields(line, c.separator));
        }
        ASSERT_EQ(rows.size(), 3u) << r.out;
        EXPECT_EQ(rows[0], (std::vector<std::string>{"NMTIPORECE", "VRCOTACAO", "DTCOTACAO"}));
        EXPECT_EQ(rows[1][0], "EURO; \"comum\"");
        EXPECT_EQ(rows[1][2], c.date);
        EXPECT_EQ(rows[2][2], "") << "an empty date stays empty";
        // The number by the locale's rule: its decimal separator, no grouping.
        for (auto [row, value] : {std::pair{1, 1234.5678}, {2, 0.0001}}) {
            std::string number = rows[static_cast<std::size_t>(row)][1];
            ASSERT_EQ(number.find(c.decimal == ',' ? '.' : ','), std::string::npos) << number;
            std::replace(number.begin(), number.end(), c.decimal, '.');
            EXPECT_EQ(std::stod(number), value);
        }
    }
    const ToolRun bad = cdstool({"to-csv", file, "--spreadsheet", "--locale", "xx_YY"}, s.dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("xx_YY"), std::string::npos) << bad.err;
}

TEST(CdsTool, FromJsonTakesTheArrayFormOfPosHostsPacketAndMakesTheSamePacket) {
    Scratch s;
    const std::string packet =
        R"([{"CDTIPORECE": "010", "NMTIPORECE": "DÓLAR", "IDTIPORECE": "6", "CDINDICE": "USD"},
            {"cdtiporece": "001", "NMTIPORECE": "DINHEIRO", "VRTAXAADMI": 2.5}])";
    const std::string file = (s.dir / "p.cds").string();
    const ToolRun r = cdstool({"from-json", s.Write("p.json", packet), file}, s.dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // The very packet pos-host hands the module, as the data library writes it.
    TClientDataSet expected(nullptr);
    expected.SetData(poshost::PacketFromJson(packet, "p.json"));
    expected.SaveToFile((s.dir / "expected.cds").string());
    EXPECT_EQ(slurp(file), slurp(s.dir / "expected.cds"));

    // A field it does not know is refused by the same rules, naming those it does.
    const ToolRun bad =
        cdstool({"from-json", s.Write("q.json", R"([{"CDMOEDA": "1"}])"), file}, s.dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("campo desconhecido \"CDMOEDA\" (os campos do pacote: CDFILIAL"),
              std::string::npos)
        << bad.err;
}

TEST(CdsTool, BadInputIsAMessageAndStatusTwo) {
    const struct {
        const char* name;
        const char* json;  // nullptr: the case gives its own arguments
        const char* error;
    } jsonCases[] = {
        {"not JSON", "{\"fields\": [", "JSON inválido"},
        {"unknown type", R"({"fields": [{"name": "A", "type": "money"}], "records": []})",
         "campo 1 (A): tipo desconhecido \"money\""},
        {"text longer than its field",
         R"({"fields": [{"name": "A", "type": "string", "size": 3}], "records": [{"A": "ABCD"}]})",
         "registro 1, campo A: O texto para o campo 'A' tem 4 caracteres, mais que os 3 do campo"},
        {"character outside 1252",
         R"({"fields": [{"name": "A", "type": "string", "size": 3}], "records": [{"A": "Ω"}]})",
         "registro 1, campo A: o texto \"Ω\" tem um caractere fora da página de código 1252"},
        {"string without size", R"({"fields": [{"name": "A", "type": "string"}]})",
         "campo 1 (A): um campo string precisa de \"size\""},
        {"unknown field in a record",
         R"({"fields": [{"name": "A", "type": "float"}], "records": [{"B": 1}]})",
         "registro 1: campo desconhecido \"B\""},
        {"wrong kind of value",
         R"({"fields": [{"name": "A", "type": "float"}], "records": [{"A": "1,5"}]})",
         "registro 1, campo A: esperado um número, encontrado \"1,5\""},
        {"impossible date",
         R"({"fields": [{"name": "D", "type": "date"}], "records": [{"D": "2024-02-30"}]})",
         "registro 1, campo D: data inválida \"2024-02-30\" (esperado aaaa-mm-dd)"},
        {"unknown key", R"({"fields": [{"name": "A", "type": "float", "lable": "x"}]})",
         "campo 1 (A): chave desconhecida \"lable\""},
        {"no fields", R"({"fields": [], "records": []})",
         "\"fields\" deve ser uma lista não vazia"},
    };
    Scratch s;
    const std::string out = (s.dir / "out.cds").string();
    const std::string earlier = "earlier content";
    for (const auto& c : jsonCases) {
        SCOPED_TRACE(c.name);
        s.Write("out.cds", earlier);
        const ToolRun run = cdstool({"from-json", s.Write("in.json", c.json), out}, s.dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("cdstool: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(slurp(out), earlier);  // nothing written over it
    }

    const std::string garbage = s.Write("garbage.cds", "CDS\x1A and then nothing sensible");
    const struct {
        std::vector<std::string> args;
        const char* error;
    } fileCases[] = {
        {{"show", (s.dir / "missing.cds").string()}, "Não foi possível ler o arquivo"},
        {{"to-json", garbage}, "Pacote de dados inválido no byte 4: versão"},
        {{"to-csv", s.dir.string()}, "não é um arquivo comum"},
        {{"from-json", (s.dir / "missing.json").string(), out}, "não foi possível ler o arquivo"},
        {{"convert", garbage}, ""},
        {{}, "falta o subcomando"},
        {{"show"}, "falta FILE"},
        {{"show", garbage, "extra"}, "argumento inesperado: extra"},
    };
    for (const auto& c : fileCases) {
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args[0]);
        const ToolRun run = cdstool(c.args, s.dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The parser's texts in the help speak the language of the rest, for the tool and each
// subcommand alike.
TEST(CdsTool, TheHelpIsPortuguese) {
    Scratch s;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"show", "--help"}}) {
        SCOPED_TRACE(args[0]);
        const ToolRun run = cdstool(args, s.dir);
        EXPECT_EQ(run.status, 0) << run.err;
        for (const char* text : {"Uso:", "mostra esta ajuda"})
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        for (const char* english : {"Usage", "Options", "OPTIONS", "Print this help"})
            EXPECT_EQ(run.out.find(english), std::string::npos) << english << "\n" << run.out;
    }
}

// A key or a value of any length is quoted by its start and its length, in cdstool's own
// messages and in those of the JSON parser it uses.
TEST(CdsTool, ALongKeyOrValueIsQuotedByItsStart) {
    const std::string huge(1'000'000, 'K');
    const std::string head(80, 'K');
    const struct {
        const char* what;
        std::string json;
        std::string error;
    } cases[] = {
        {"an unknown field",
         R"({"fields": [{"name": "A", "type": "float"}], "records": [{")" + huge + R"(": 1}]})",
         "registro 1: campo desconhecido \"" + head + "… (1000000 caracteres)\""},
        {"a value of the wrong kind",
         R"({"fields": [{"name": "A", "type": "float"}], "records": [{"A": ")" + huge + R"("}]})",
         "esperado um número, encontrado \"" + std::string(79, 'K') + "… (1000002 caracteres)"},
        {"a text the parser stops in", R"({"fields": [")" + huge, "JSON inválido"},
    };
    Scratch s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run =
            cdstool({"from-json", s.Write("in.json", c.json), (s.dir / "out.cds").string()}, s.dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err.substr(0, 400);
        EXPECT_LT(run.err.size(), 1000u);
    }
}

#ifndef _WIN32
// An output that cannot be written is said on stderr and ends with status 1; a reader that has
// gone does not kill the tool silently.
TEST(CdsTool, AnOutputThatCannotBeWrittenIsSaid) {
    Scratch s;
    TClientDataSet ds(nullptr);
    ds.FieldDefs().Add("A", ftString, 5);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("A").SetAsString("x");
    ds.Post();
    const std::string file = (s.dir / "t.cds").string();
    ds.SaveToFile(file);
    const fs::path errFile = s.dir / "stderr";
    for (const bool closedPipe : {false, true}) {
        SCOPED_TRACE(closedPipe ? "a reader that has gone" : "a full disk");
        int ends[2] = {-1, -1};
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            const int out = closedPipe ? ends[1] : ::open("/dev/full", O_WRONLY);
            if (out < 0 || ::dup2(out, 1) < 0 || !std::freopen(errFile.c_str(), "w", stderr))
                ::_exit(127);
            ::close(ends[0]);
            ::execl(CDSTOOL_PATH, CDSTOOL_PATH, "show", file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[0]);
        ::close(ends[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(slurp(errFile).find("o resultado não pôde ser escrito"), std::string::npos)
            << slurp(errFile);
    }
}
#endif

// Texts from a file reach a person's terminal escaped: a name must not be able to change colours,
// ring the bell or retitle the window. JSON keeps its own escapes; CSV keeps tabs and line breaks.
TEST(CdsTool, ControlCharactersReachTheTerminalEscaped) {
    Scratch s;
    const std::string json = R"({"fields": [{"name": "NM", "type": "string", "size": 40}],
        "records": [{"NM": "EURO\u001b[31m\u0007"}, {"NM": "A\tB\nC"}]})";
    const std::string file = (s.dir / "t.cds").string();
    ASSERT_EQ(cdstool({"from-json", s.Write("t.json", json), file}, s.dir).status, 0);

    const ToolRun show = cdstool({"show", file}, s.dir);
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("EURO\\x1B[31m\\x07\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("A\\x09B\\x0AC\n"), std::string::npos) << show.out;

    const ToolRun csv = cdstool({"to-csv", file}, s.dir);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, "NM\r\nEURO\\x1B[31m\\x07\r\n\"A\tB\nC\"\r\n");

    const ToolRun toJson = cdstool({"to-json", file}, s.dir);
    ASSERT_EQ(toJson.status, 0) << toJson.err;
    EXPECT_NE(toJson.out.find(R"("EURO\u001b[31m\u0007")"), std::string::npos) << toJson.out;

    const ToolRun bad = cdstool(
        {"from-json",
         s.Write(
             "bad.json",
             R"({"fields": [{"name": "A", "type": "float"}], "records": [{"\u001b]0;x\u0007": 1}]})"),
         (s.dir / "out.cds").string()},
        s.dir);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("campo desconhecido \"\\x1B]0;x\\x07\""), std::string::npos) << bad.err;

    for (const ToolRun* run : {&show, &csv, &toJson, &bad}) {
        EXPECT_EQ(run->out.find('\x1b'), std::string::npos) << run->out;
        EXPECT_EQ(run->err.find('\x1b'), std::string::npos) << run->err;
    }
}
