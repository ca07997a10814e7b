/*
 * Translates type codes to names and back through one table indexed by code, so its order must
 * follow TFieldType.
 */
#include "platform/db/TFieldType.h"

#include <cstring>

namespace {
constexpr const char* Names[] = {"unknown", "string", "integer", "float", "date", "boolean"};
}

const char* FieldTypeName(TFieldType type) noexcept {
    return type <= ftBoolean ? Names[type] : Names[0];
}

TFieldType FieldTypeFromName(const AnsiString& name) noexcept {
    // Starts past "unknown", the fallback.
    for (int t = ftString; t <= ftBoolean; ++t) {
        if (name == Names[t]) return static_cast<TFieldType>(t);
    }
    return ftUnknown;
}
