#pragma once
// A table as text for people (show: the fields, then the records in aligned columns) and for
// programs and spreadsheets (CSV as RFC 4180 has it: a header of field names, a separator,
// double quotes around a value that holds it, a quote or a line break). UTF-8 throughout. Both
// escape what a terminal would act on (TerminalText.h): the table everything, CSV all but tabs
// and line breaks.
//
// Plain CSV is the same whatever the locale (commas, CdsValueText's values: 6.25, 2027-01-05),
// for programs. The spreadsheet form is what a spreadsheet of the locale in force reads without
// an import dialog: a UTF-8 byte-order mark, ';' between fields when the locale's decimal
// separator is ',' (',' otherwise), numbers with that separator and no grouping, dates in the
// locale's short form (05/01/2027 in pt_BR).
#include <ostream>

#include "platform/db/TClientDataSet.h"

class CdsTable {
public:
    static void Show(TClientDataSet& dataSet, std::ostream& out);
    static void Csv(TClientDataSet& dataSet, std::ostream& out);
    static void SpreadsheetCsv(TClientDataSet& dataSet, std::ostream& out);
};
