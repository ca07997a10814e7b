#pragma once
// The saved rate table (cdsMoedas.cds) read back through the data library, as the point-of-sale
// host reads it: each record's fields, texts in UTF-8 for assertions and messages.
#include <string>
#include <vector>

struct SavedRate {
    std::string code;        // CDTIPORECE
    std::string name;        // NMTIPORECE
    std::string index;       // CDINDICE
    double rate = 0;         // VRCOTACAO
    bool origEmpty = false;  // VRORIG holds nothing
    double date = 0;         // DTCOTACAO
};

// The file's records in file order; throws what the data library throws for a file that is
// missing or not a whole table.
std::vector<SavedRate> ReadRateFile(const std::string& path);
