#pragma once
// A named ordering of a dataset's records: ascending on one or more fields (names separated by
// ";"), texts in byte order of code page 1252 ("10" before "2"), numbers and dates by value, empty
// values first. Records with equal keys keep the order in which they entered the dataset.
#include "platform/rtl/AnsiString.h"

class TIndexDef {
public:
    TIndexDef(AnsiString name, AnsiString fields)
        : m_name(std::move(name)), m_fields(std::move(fields)) {}

    const AnsiString& Name() const noexcept { return m_name; }
    const AnsiString& Fields() const noexcept { return m_fields; }

private:
    AnsiString m_name;
    AnsiString m_fields;
};
