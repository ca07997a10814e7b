#pragma once
// The kinds of value a field holds. The numbers are the type codes of the data-packet format
// (docs/data-packet.md): never renumber them.
#include <cstdint>

#include "platform/rtl/AnsiString.h"

enum TFieldType : std::uint8_t {
    ftUnknown = 0,
    ftString = 1,   // single-byte text in code page 1252, at most Size characters
    ftInteger = 2,  // 64-bit signed integer
    ftFloat = 3,    // IEEE double
    ftDate = 4,     // a calendar day without time of day
    ftBoolean = 5,
};

// "string", "integer", "float", "date", "boolean"; "unknown" for anything else. These are the
// names of the types in cdstool's JSON form.
const char* FieldTypeName(TFieldType type) noexcept;
// The type of a name as FieldTypeName spells it; ftUnknown when there is none.
TFieldType FieldTypeFromName(const AnsiString& name) noexcept;
