#pragma once
// A table as a data packet carries it: field descriptors and records of values. What DataPacket
// encodes and decodes; TClientDataSet turns it into and out of its own records.
#include <vector>

#include "platform/db/FieldValue.h"
#include "platform/db/TFieldType.h"
#include "platform/rtl/AnsiString.h"

namespace db {

struct PacketField {
    AnsiString name;
    TFieldType type = ftUnknown;
    int size = 0;  // texts: 1..TStringField::MaxSize; others: 0
    AnsiString displayLabel;
    bool visible = true;
    int displayWidth = 0;
};

struct PacketTable {
    std::vector<PacketField> fields;
    // One value per field in each record, in field order; monostate for an empty field. Texts
    // hold at most their field's size; dates are whole day numbers.
    std::vector<std::vector<FieldValue>> records;
};

}  // namespace db
