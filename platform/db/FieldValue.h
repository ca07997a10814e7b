#pragma once
// What one field of one record holds. Dates are whole TDateTime day numbers kept as doubles.
// An empty value (monostate) is a field that holds nothing.
#include <cstdint>
#include <variant>

#include "platform/rtl/AnsiString.h"

namespace db {

using FieldValue = std::variant<std::monostate, AnsiString, double, std::int64_t, bool>;

}  // namespace db
