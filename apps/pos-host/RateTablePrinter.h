#pragma once
// Prints a saved rate file as a table for a person: the file's own columns, one line per record,
// texts converted to UTF-8, numbers and dates in the current locale's formats.
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/rtl/AnsiString.h"

namespace poshost {

// Reads the file through the data library. Lets its errors (EInOutError, EDatabaseError) pass.
void PrintRateFile(const AnsiString& fileName, std::ostream& out);
// The same for the bytes a save wrote: what this run saved, even when another run has replaced
// the file since.
void PrintRatePacket(const std::vector<std::uint8_t>& packet, std::ostream& out);

}  // namespace poshost
