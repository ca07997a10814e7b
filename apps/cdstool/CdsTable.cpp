/*
 * Renders an open table as text, either as aligned columns or as CSV. Both forms walk the table's
 * cursor from the first record to the end and leave it there. Columns need two passes, since
 * widths are known only once all rows are held in memory, while CSV is written record by record.
 * The two CSV forms share one template and differ in the separator, the leading byte-order mark
 * and the function that turns a field into text.
 */
#include "apps/cdstool/CdsTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "apps/cdstool/CdsToolTexts.h"
#include "apps/cdstool/CdsValueText.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TerminalText.h"

namespace {

// Characters, not bytes: the columns line up in a UTF-8 terminal.
std::size_t width(const std::string& utf8) {
    // Skips UTF-8 continuation bytes, those of the form 10xxxxxx: "rótulo" has 7 bytes and counts
    // 6.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Every cell is escaped (TerminalText.h) before it is measured: a table is for reading.
void printRows(std::vector<std::vector<std::string>> rows, std::ostream& out) {
    // `rows` is a copy, so the cells can be escaped in place without touching the caller's.
    for (auto& row : rows)
        for (auto& cell : row) cell = TerminalText(cell);
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Grows to the longest row seen and never shrinks, so rows may differ in length.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], width(row[i]));
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line += " | ";
            line += row[i];
            // Pads up to the column's width, except after the last cell: "1" in a column 3 wide
            // gets two spaces.
            if (i + 1 < row.size()) line.append(widths[i] - width(row[i]), ' ');
        }
        // Empty cells at the end would leave blanks. For a line of blanks only, find_last_not_of
        // gives npos, and npos + 1 is 0, which erases the whole line.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

// The data stays, tabs and line breaks included; what else a terminal would act on is escaped,
// since CSV is as often read on a terminal as loaded by a program.
std::string csvValue(const std::string& data, char separator) {
    const std::string value = TerminalText(data, "\t\r\n");
    // Quotes depend on the separator in use: 6,25 stays bare between semicolons but would be
    // quoted between commas.
    if (value.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        // A quote inside the value is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A value as a spreadsheet of the locale in force reads it.
std::string localeValue(const TField& field) {
    if (field.IsNull()) return std::string();
    switch (field.DataType()) {
        case ftFloat: {
            std::string number = CdsValueText::Number(field.AsFloat());
            // Number writes a point and no grouping, so only the point changes: 1234.5 becomes
            // 1234,5. The separator is a single ANSI character, hence the conversion to UTF-8
            // after it.
            std::replace(number.begin(), number.end(), '.', DecimalSeparator);
            return CdsValueText::ToUtf8(AnsiString(number));
        }
        case ftDate:
            return CdsValueText::ToUtf8(FormatDateTime(ShortDateFormat, field.AsDateTime()));
        default:
            return CdsValueText::Of(field);
    }
}

// `value` turns a field into text, and quoting is done here, so it must return the text unquoted.
// A table without records gives the header line alone.
template <class Value>
void csv(TClientDataSet& ds, std::ostream& out, char separator, Value value) {
    for (int i = 0; i < ds.FieldCount(); ++i)
        out << (i ? std::string(1, separator) : "")
            << csvValue(CdsValueText::ToUtf8(ds.Fields(i).FieldName()), separator);
    out << "\r\n";
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            out << (i ? std::string(1, separator) : "") << csvValue(value(ds.Fields(i)), separator);
        out << "\r\n";
    }
}

}  // namespace

void CdsTable::Show(TClientDataSet& ds, std::ostream& out) {
    namespace texts = cdstool::texts;
    out << FormatUtf8(texts::ShowFields, {std::to_string(ds.FieldCount())}) << "\n";
    std::vector<std::vector<std::string>> fields{
        {texts::HeadNumber, texts::HeadName, texts::HeadType, texts::HeadSize, texts::HeadLabel,
         texts::HeadVisible, texts::HeadWidth}};
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        fields.push_back({std::to_string(i + 1), CdsValueText::ToUtf8(f.FieldName()),
                          FieldTypeName(f.DataType()),
                          f.DataType() == ftString ? std::to_string(f.Size()) : "",
                          CdsValueText::ToUtf8(f.DisplayLabel()),
                          f.Visible() ? texts::Yes : texts::No, std::to_string(f.DisplayWidth())});
    }
    printRows(fields, out);

    // Starts with one row for the header, which is why the count below is the size less one.
    std::vector<std::vector<std::string>> records(1);
    for (int i = 0; i < ds.FieldCount(); ++i)
        records[0].push_back(CdsValueText::ToUtf8(ds.Fields(i).FieldName()));
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::vector<std::string> row;
        for (int i = 0; i < ds.FieldCount(); ++i) row.push_back(CdsValueText::Of(ds.Fields(i)));
        records.push_back(std::move(row));
    }
    out << "\n" << FormatUtf8(texts::ShowRecords, {std::to_string(records.size() - 1)}) << "\n";
    printRows(records, out);
}

void CdsTable::Csv(TClientDataSet& ds, std::ostream& out) {
    csv(ds, out, ',', [](const TField& f) { return CdsValueText::Of(f); });
}

void CdsTable::SpreadsheetCsv(TClientDataSet& ds, std::ostream& out) {
    out << "\xEF\xBB\xBF";
    // Reads the format settings at the time of the call, so a chosen locale must be loaded before.
    csv(ds, out, DecimalSeparator == ',' ? ';' : ',', localeValue);
}
