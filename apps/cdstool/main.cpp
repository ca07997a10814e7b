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
// Exit status: 0 done, 2 bad input or bad usage (the message is on standard error).
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/cdstool/CdsJson.h"
#include "apps/cdstool/CdsTable.h"
#include "apps/cdstool/CdsToolError.h"
#include "apps/cdstool/CdsToolMain.h"
#include "apps/cdstool/CdsToolTexts.h"
#include "apps/cdstool/CdsValueText.h"
#include "apps/pos-host/PacketFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TerminalText.h"

namespace {

constexpr int BadInput = 2;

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
    CLI::App app{texts::AppHelp};
    app.require_subcommand(1);
    std::string file, jsonIn, cdsOut, locale;
    bool spreadsheet = false;
    auto* show = app.add_subcommand("show", texts::ShowHelp);
    show->add_option("FILE", file, texts::CdsFileHelp)->required();
    auto* toJson = app.add_subcommand("to-json", texts::ToJsonHelp);
    toJson->add_option("FILE", file, texts::CdsFileHelp)->required();
    auto* fromJson = app.add_subcommand("from-json", texts::FromJsonHelp);
    fromJson->add_option("IN", jsonIn, texts::JsonFileHelp)->required();
    fromJson->add_option("OUT", cdsOut, texts::CdsOutHelp)->required();
    auto* toCsv = app.add_subcommand("to-csv", texts::ToCsvHelp);
    toCsv->add_option("FILE", file, texts::CdsFileHelp)->required();
    toCsv->add_flag("--spreadsheet", spreadsheet, texts::SpreadsheetHelp);
    toCsv->add_option("--locale", locale, texts::LocaleHelp)->needs("--spreadsheet");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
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
        std::cout << out.str() << std::flush;
        return std::cout ? 0 : 1;
    } catch (const CdsToolError& e) {
        std::cerr << FormatUtf8(texts::ErrorLine, {TerminalText(e.what())}) << "\n";
    } catch (const Exception& e) {
        std::cerr << FormatUtf8(texts::ErrorLine, {TerminalText(CdsValueText::ToUtf8(e.Message()))})
                  << "\n";
    }
    return BadInput;
}
