/*
 * Loads saved rates into a TClientDataSet, from a file or from bytes in memory, and writes them as
 * aligned text columns. Both entry points share PrintTable, which collects every row before
 * writing the first, since a column's width depends on its longest cell.
 */
#include "apps/pos-host/RateTablePrinter.h"

#include <algorithm>
#include <vector>

#include "apps/pos-host/EUsageError.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/TerminalText.h"

namespace poshost {

namespace {

void PrintTable(TClientDataSet& table, std::ostream& out) {
    // Cells as the terminal gets them: UTF-8, with what a terminal would act on escaped.
    const auto cell = [](const AnsiString& text) {
        return TerminalText(AnsiToUtf8(text, TextPolicy::Replace));
    };
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header;
    for (int i = 0; i < table.FieldCount(); ++i)
        header.push_back(cell(table.Fields(i).FieldName()));
    // The header is row 0, so field names count towards the widths and a table without records
    // still prints its header.
    rows.push_back(header);
    for (table.First(); !table.Eof(); table.Next()) {
        std::vector<std::string> row;
        for (int i = 0; i < table.FieldCount(); ++i)
            row.push_back(cell(table.Fields(i).AsString()));
        rows.push_back(std::move(row));
    }

    // Widths in characters, not bytes, so that accents keep the columns in line.
    const auto width = [](const std::string& utf8) {
        // Skips UTF-8 continuation bytes (10xxxxxx): "ção" has 5 bytes and counts as 3.
        return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], width(row[i]));
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line += "  ";
            line += row[i];
            // The last column gets no padding, which avoids trailing spaces. The subtraction
            // cannot wrap, as widths[i] is the maximum over these same rows.
            if (i + 1 < row.size()) line.append(widths[i] - width(row[i]), ' ');
        }
        out << line << "\n";
    }
}

}  // namespace

void PrintRateFile(const AnsiString& fileName, std::ostream& out) {
    TClientDataSet table(nullptr);
    table.LoadFromFile(fileName);
    PrintTable(table, out);
}

void PrintRatePacket(const std::vector<std::uint8_t>& packet, std::ostream& out) {
    TClientDataSet table(nullptr);
    table.SetData(OleVariant(packet));
    PrintTable(table, out);
}

}  // namespace poshost
