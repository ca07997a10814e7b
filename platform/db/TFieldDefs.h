#pragma once
// The field definitions of a dataset, in column order.
#include <vector>

#include "platform/db/TFieldDef.h"

class TFieldDefs {
public:
    // EDatabaseError for an empty or duplicate name (without regard to case), an unknown type,
    // or a text size outside 1..TStringField::MaxSize (other types take size 0).
    TFieldDef& Add(const AnsiString& name, TFieldType type, int size = 0);
    void Clear() noexcept { m_defs.clear(); }
    int Count() const noexcept { return static_cast<int>(m_defs.size()); }
    const TFieldDef& Items(int index) const { return m_defs.at(static_cast<std::size_t>(index)); }
    TFieldDef& Items(int index) { return m_defs.at(static_cast<std::size_t>(index)); }
    // Without regard to case; nullptr when there is none.
    const TFieldDef* Find(const AnsiString& name) const noexcept;

private:
    std::vector<TFieldDef> m_defs;
};
