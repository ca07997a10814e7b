#pragma once
// A calendar day. Writing a date-and-time keeps the day alone: the value reads back at midnight.
// Read as text it is shown with ShortDateFormat; written as text it is read in the order of
// ShortDateFormat's day, month and year, or as yyyy-mm-dd.
#include "platform/db/TField.h"

class TDateField : public TField {
public:
    explicit TDateField(TComponent* owner);
};
