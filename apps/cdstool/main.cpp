// cdstool: inspects and converts the data-packet files of the system, for support staff and
// back-office scripts.
//   cdstool show FILE                 fields and records as a table
//   cdstool to-json FILE              the table as JSON (CdsJson.h) on standard output
//   cdstool from-json IN.json OUT.cds the JSON form back to a file, written as the system writes it
//   cdstool to-csv FILE               the records as CSV on standard output
// Exit status: 0 done, 2 bad input or bad usage (the message is on standard error).
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/cdstool/CdsJson.h"
#include "apps/cdstool/CdsTable.h"
#include "apps/cdstool/CdsToolError.h"
#include "apps/cdstool/CdsValueText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/TerminalText.h"

namespace {

constexpr int BadInput = 2;

void load(TClientDataSet& ds, const std::string& file) {
    ds.LoadFromFile(CdsValueText::ToAnsi(file, "nome de arquivo"));
}

CdsJson::Json readJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CdsToolError("não foi possível ler o arquivo '" + file + "'");
    try {
        return CdsJson::Json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw CdsToolError("JSON inválido em '" + file + "': " + e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Inspeciona e converte arquivos de pacote de dados (.cds)"};
    app.require_subcommand(1);
    std::string file, jsonIn, cdsOut;
    auto* show = app.add_subcommand("show", "campos e registros como tabela");
    show->add_option("FILE", file, "arquivo .cds")->required();
    auto* toJson = app.add_subcommand("to-json", "a tabela em JSON na saída padrão");
    toJson->add_option("FILE", file, "arquivo .cds")->required();
    auto* fromJson = app.add_subcommand("from-json", "grava um arquivo .cds a partir do JSON");
    fromJson->add_option("IN", jsonIn, "arquivo JSON")->required();
    fromJson->add_option("OUT", cdsOut, "arquivo .cds a gravar")->required();
    auto* toCsv =
        app.add_subcommand("to-csv",
                           "os registros em CSV na saída padrão; os caracteres de controle que um "
                           "terminal interpretaria (ESC, BEL, NUL...) saem escritos como \\xHH, "
                           "tabulações e quebras de linha ficam como estão");
    toCsv->add_option("FILE", file, "arquivo .cds")->required();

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
            out << "Arquivo: " << TerminalText(file) << "\n";
            CdsTable::Show(ds, out);
        } else if (*toJson) {
            load(ds, file);
            out << CdsJson::ToJson(ds).dump(2) << "\n";
        } else if (*toCsv) {
            load(ds, file);
            CdsTable::Csv(ds, out);
        } else if (*fromJson) {
            CdsJson::FromJson(readJson(jsonIn), ds);
            ds.SaveToFile(CdsValueText::ToAnsi(cdsOut, "nome de arquivo"));
        }
        std::cout << out.str() << std::flush;
        return std::cout ? 0 : 1;
    } catch (const CdsToolError& e) {
        std::cerr << "cdstool: " << TerminalText(e.what()) << "\n";
    } catch (const Exception& e) {
        std::cerr << "cdstool: " << TerminalText(CdsValueText::ToUtf8(e.Message())) << "\n";
    }
    return BadInput;
}
