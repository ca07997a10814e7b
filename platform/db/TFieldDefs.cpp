/*
 * Checks each new column against the shared field rules before it enters the list, so a refused
 * one leaves the list as it was.
 */
#include "platform/db/TFieldDefs.h"

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldRules.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

TFieldDef& TFieldDefs::Add(const AnsiString& name, TFieldType type, int size) {
    if (!db::rules::ValidName(name))
        throw EDatabaseError(FormatText(db::texts::BadFieldName, {QuotedSlice(name)}));
    // Names that EqualNames takes as equal would make Find stop at the first and hide the second.
    if (Find(name))
        throw EDatabaseError(FormatText(db::texts::DuplicateField, {QuotedSlice(name)}));
    if (!db::rules::ValidType(type))
        throw EDatabaseError(FormatText(db::texts::BadFieldType, {name}));
    if (!db::rules::ValidSize(type, size))
        throw EDatabaseError(FormatText(db::texts::BadFieldSize, {name, std::to_string(size)}));
    // The reference points into the vector: a later Add may move the elements, and Clear destroys
    // them.
    return m_defs.emplace_back(name, type, size);
}

const TFieldDef* TFieldDefs::Find(const AnsiString& name) const noexcept {
    for (const TFieldDef& def : m_defs) {
        if (db::rules::EqualNames(def.Name(), name)) return &def;
    }
    return nullptr;
}
