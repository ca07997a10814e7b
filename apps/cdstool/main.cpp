// cdstool: inspects and converts the data-packet files of the system, for support staff and
// back-office scripts.
//   cdstool show FILE                 fields and records as a table
//   cdstool to-json FILE              the table as JSON (CdsJson.h) on standard output
//   cdstool from-json IN.json OUT.cds the JSON form back to a file, written as the system writes
//   it;
//                                     or a payment-type packet from the array form pos-host's
//                                     --packet takes (docs/payment-packet.md)
//   cdstool to-csv FILE [--spreadsheet [--locale NAME]]
//                                     the records as CSV on standard output: plain, or in the
//                                     form a spreadsheet of the locale reads (CdsTable.h)
// Exit status: 0 done, 1 the output could not be written (a reader that has gone, a full disk),
// 2 bad input or bad usage; the message is on standard error.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "apps/cdstool/CdsJson.h"
#include "apps/cdstool/CdsTable.h"
#include "apps/cdstool/CdsToolError.h"
#include "apps/cdstool/CdsToolMain.h"
#include "apps/cdstool/CdsToolTexts.h"
#include "apps/cdstool/CdsValueText.h"
#include "apps/clitexts/CliPortuguese.h"
#include "apps/clitexts/CliTexts.h"
#include "apps/pos-host/PacketFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/SystemMessages.h"
#include "platform/rtl/TerminalText.h"

namespace {

constexpr int OutputLost = 1;
constexpr int BadInput = 2;

// All of `text` on standard output, or the system's reason why not.
std::optional<std::string> WriteOut(const std::string& text) {
    std::fflush(stdout);
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return std::nullopt;
    return std::string(std::strerror(errno ? errno : EIO));
}

void load(TClientDataSet& ds, const std::string& file) {
    ds.LoadFromFile(CdsValueText::ToAnsi(file, cdstool::texts::FileName));
}

// nlohmann-json's message ends with the token it last read, which may be the whole rest of the
// file; its reason and place come first.
constexpr std::size_t JsonMessageLimit = 240;

std::string readText(const std::string& file) {
    // Through a path of UTF-8: on Windows the name must reach the wide-character open.
    const std::u8string name(file.begin(), file.end());
    std::ifstream in(std::filesystem::path(name), std::ios::binary);
    if (!in) throw CdsToolError(FormatUtf8(cdstool::texts::CannotReadJson, {file}));
    std::ostringstream text;
    text << in.rdbuf();  // an empty file gives nothing, which the reader then refuses
    return text.str();
}

CdsJson::Json parseJson(const std::string& text, const std::string& file) {
    try {
        return CdsJson::Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw CdsToolError(FormatUtf8(cdstool::texts::JsonSyntax,
                                      {file, QuotedSliceUtf8(e.what(), JsonMessageLimit)}));
    }
}

// The array form is a payment-type packet, read by pos-host's own reader with its rules; the
// object form is cdstool's, with the table's fields in it.
void readTable(const std::string& file, TClientDataSet& ds) {
    const std::string text = readText(file);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '[')
        ds.SetData(poshost::PacketFromJson(text, file));
    else
        CdsJson::FromJson(parseJson(text, file), ds);
}

}  // namespace

int CdsToolMain(int argc, char** argv) {
    namespace texts = cdstool::texts;
    UseSystemMessagesOf("");
    CLI::App app{texts::AppHelp};
    UsePortugueseTexts(app);
    app.require_subcommand(1);
    std::string file, jsonIn, cdsOut, locale;
    bool spreadsheet = false;
    // Each in Portuguese too: a subcommand makes its help flag when it is made.
    const auto subcommand = [&app](const char* name, const char* help) {
        CLI::App* sub = app.add_subcommand(name, help);
        UsePortugueseTexts(*sub);
        sub->group(clitexts::Subcommands);
        return sub;
    };
    auto* show = subcommand("show", texts::ShowHelp);
    show->add_option("FILE", file, texts::CdsFileHelp)->required();
    auto* toJson = subcommand("to-json", texts::ToJsonHelp);
    toJson->add_option("FILE", file, texts::CdsFileHelp)->required();
    auto* fromJson = subcommand("from-json", texts::FromJsonHelp);
    fromJson->add_option("IN", jsonIn, texts::JsonFileHelp)->required();
    fromJson->add_option("OUT", cdsOut, texts::CdsOutHelp)->required();
    auto* toCsv = subcommand("to-csv", texts::ToCsvHelp);
    toCsv->add_option("FILE", file, texts::CdsFileHelp)->required();
    toCsv->add_flag("--spreadsheet", spreadsheet, texts::SpreadsheetHelp);
    toCsv->add_option("--locale", locale, texts::LocaleHelp)->needs("--spreadsheet");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help was asked and given; one that could not be written is said, as any lost output.
        CLI::App* asked = &app;
        for (CLI::App* sub : {show, toJson, fromJson, toCsv})
            if (*sub) asked = sub;
        if (const std::optional<std::string> failure = WriteOut(asked->help()))
            std::cerr << FormatUtf8(texts::HelpNotWritten, {*failure}) << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << FormatUtf8(texts::BadUsage, {TerminalText(PortugueseText(e))}) << "\n";
        return BadInput;
    }

    try {
        TClientDataSet ds(nullptr);
        // Everything goes to a buffer first, so that a failure halfway prints no half table.
        std::ostringstream out;
        if (*show) {
            load(ds, file);
            out << FormatUtf8(texts::ShowFile, {TerminalText(file)}) << "\n";
            CdsTable::Show(ds, out);
        } else if (*toJson) {
            load(ds, file);
            out << CdsJson::ToJson(ds).dump(2) << "\n";
        } else if (*toCsv) {
            load(ds, file);
            if (!spreadsheet) {
                CdsTable::Csv(ds, out);
            } else {
                if (!locale.empty()) LoadFormatSettings(locale.c_str());
                CdsTable::SpreadsheetCsv(ds, out);
            }
        } else if (*fromJson) {
            readTable(jsonIn, ds);
            ds.SaveToFile(CdsValueText::ToAnsi(cdsOut, cdstool::texts::FileName));
        }
        if (const std::optional<std::string> failure = WriteOut(out.str())) {
            std::cerr << FormatUtf8(texts::OutputNotWritten, {*failure}) << "\n";
            return OutputLost;
        }
        return 0;
    } catch (const CdsToolError& e) {
        std::cerr << FormatUtf8(texts::ErrorLine, {TerminalText(e.what())}) << "\n";
    } catch (const Exception& e) {
        std::cerr << FormatUtf8(texts::ErrorLine, {TerminalText(CdsValueText::ToUtf8(e.Message()))})
                  << "\n";
    }
    return BadInput;
}
