#pragma once
// A double-precision number. Read as text it is formatted with DecimalSeparator (15 significant
// digits at most); written as text it is parsed with it, and the empty text clears the field.
#include "platform/db/TField.h"

class TFloatField : public TField {
public:
    explicit TFloatField(TComponent* owner);
};
