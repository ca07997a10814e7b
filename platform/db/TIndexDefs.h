#pragma once
// The index definitions of a dataset. Which one orders the records is the dataset's IndexName.
#include <vector>

#include "platform/db/TIndexDef.h"

class TIndexDefs {
public:
    // EDatabaseError for an empty or duplicate name or an empty field list. Whether the fields
    // exist is checked when the index comes into use.
    TIndexDef& Add(const AnsiString& name, const AnsiString& fields);
    void Clear() noexcept { m_defs.clear(); }
    int Count() const noexcept { return static_cast<int>(m_defs.size()); }
    const TIndexDef& Items(int index) const { return m_defs.at(static_cast<std::size_t>(index)); }
    // Without regard to case; nullptr when there is none.
    const TIndexDef* Find(const AnsiString& name) const noexcept;

private:
    std::vector<TIndexDef> m_defs;
};
