#pragma once
// A table as text for people (show: the fields, then the records in aligned columns) and for
// spreadsheets (CSV as RFC 4180 has it: a header of field names, commas, double quotes around a
// value that holds a comma, a quote or a line break). UTF-8 throughout. Both escape what a
// terminal would act on (TerminalText.h): the table everything, CSV all but tabs and line breaks.
#include <ostream>

#include "platform/db/TClientDataSet.h"

class CdsTable {
public:
    static void Show(TClientDataSet& dataSet, std::ostream& out);
    static void Csv(TClientDataSet& dataSet, std::ostream& out);
};
