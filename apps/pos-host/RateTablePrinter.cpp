#include "apps/pos-host/RateTablePrinter.h"

#include <algorithm>
#include <vector>

#include "apps/pos-host/EUsageError.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"

namespace poshost {

void PrintRateFile(const AnsiString& fileName, std::ostream& out) {
    TClientDataSet table(nullptr);
    table.LoadFromFile(fileName);

    std::vector<std::vector<AnsiString>> rows;
    std::vector<AnsiString> header;
    for (int i = 0; i < table.FieldCount(); ++i)
        header.push_back(table.Fields(i).FieldName());
    rows.push_back(header);
    for (table.First(); !table.Eof(); table.Next()) {
        std::vector<AnsiString> row;
        for (int i = 0; i < table.FieldCount(); ++i)
            row.push_back(table.Fields(i).AsString());
        rows.push_back(std::move(row));
    }

    // Widths in 1252 characters, one byte each, before the conversion to UTF-8 widens them.
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    for (const auto& row : rows) {
        AnsiString line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += "  ";
            line += row[i];
            if (i + 1 < row.size())
                line.append(widths[i] - row[i].size(), ' ');
        }
        out << AnsiToUtf8(line, TextPolicy::Replace) << "\n";
    }
}

}  // namespace poshost
