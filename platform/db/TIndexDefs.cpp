/*
 * Refuses an unusable index definition before storing it, so a failed Add changes nothing; lookup
 * is a linear scan using the field names' own comparison.
 */
#include "platform/db/TIndexDefs.h"

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldRules.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

TIndexDef& TIndexDefs::Add(const AnsiString& name, const AnsiString& fields) {
    if (name.empty() || fields.empty())
        throw EDatabaseError(FormatText(db::texts::BadIndex, {QuotedSlice(name)}));
    if (Find(name))
        throw EDatabaseError(FormatText(db::texts::DuplicateIndex, {QuotedSlice(name)}));
    // Valid until the next Add, which may move the vector's elements, or Clear.
    return m_defs.emplace_back(name, fields);
}

const TIndexDef* TIndexDefs::Find(const AnsiString& name) const noexcept {
    for (const TIndexDef& def : m_defs) {
        if (db::rules::EqualNames(def.Name(), name)) return &def;
    }
    return nullptr;
}
