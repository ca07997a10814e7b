#pragma once
// True or false. Read as text it is "True" or "False"; written as text it takes those words, or
// T/F, S/N, Y/N, 1/0, without regard to case; the empty text clears it.
#include "platform/db/TField.h"

class TBooleanField : public TField {
public:
    explicit TBooleanField(TComponent* owner);
};
