/*
 * Loads a saved table into a temporary data set and copies each record, in table order, into a
 * plain struct. The texts pass through AnsiToUtf8 on the way, so callers never handle the table's
 * own code page.
 */
#include "tests/support/RateFile.h"

#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/AnsiString.h"

std::vector<SavedRate> ReadRateFile(const std::string& path) {
    TClientDataSet table(nullptr);
    table.LoadFromFile(path);
    std::vector<SavedRate> rates;
    for (table.First(); !table.Eof(); table.Next()) {
        SavedRate r;
        r.code = AnsiToUtf8(table.FieldByName("CDTIPORECE").AsString());
        r.name = AnsiToUtf8(table.FieldByName("NMTIPORECE").AsString());
        r.index = AnsiToUtf8(table.FieldByName("CDINDICE").AsString());
        r.rate = table.FieldByName("VRCOTACAO").AsFloat();
        // Null is read separately, since a number alone could not tell an empty field from a
        // stored zero.
        r.origEmpty = table.FieldByName("VRORIG").IsNull();
        r.date = table.FieldByName("DTCOTACAO").AsDateTime();
        rates.push_back(r);
    }
    return rates;
}
