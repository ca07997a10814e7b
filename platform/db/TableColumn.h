#pragma once
// A column of a table by name and type, in table order: what an index and a filter expression
// are resolved against.
#include <vector>

#include "platform/db/TFieldType.h"
#include "platform/rtl/AnsiString.h"

namespace db {

struct TableColumn {
    AnsiString name;
    TFieldType type;
};

using TableColumns = std::vector<TableColumn>;

}  // namespace db
