#pragma once
// Prints a saved rate file as a table for a person: the file's own columns, one line per record,
// texts converted to UTF-8, numbers and dates in the current locale's formats.
#include <ostream>

#include "platform/rtl/AnsiString.h"

namespace poshost {

// Reads the file through the data library. Lets its errors (EInOutError, EDatabaseError) pass.
void PrintRateFile(const AnsiString& fileName, std::ostream& out);

}  // namespace poshost
