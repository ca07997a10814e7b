#include "platform/db/TFieldDefs.h"

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldRules.h"

TFieldDef& TFieldDefs::Add(const AnsiString& name, TFieldType type, int size) {
    if (!db::rules::ValidName(name)) throw EDatabaseError(db::texts::BadFieldName(name));
    if (Find(name)) throw EDatabaseError(db::texts::DuplicateField(name));
    if (!db::rules::ValidType(type)) throw EDatabaseError(db::texts::BadFieldType(name));
    if (!db::rules::ValidSize(type, size))
        throw EDatabaseError(db::texts::BadFieldSize(name, size));
    return m_defs.emplace_back(name, type, size);
}

const TFieldDef* TFieldDefs::Find(const AnsiString& name) const noexcept {
    for (const TFieldDef& def : m_defs) {
        if (db::rules::EqualNames(def.Name(), name)) return &def;
    }
    return nullptr;
}
