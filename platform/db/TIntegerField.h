#pragma once
// A 64-bit signed integer. Written as a float it is rounded to the nearest integer (halves away
// from zero); written as text the text must be a whole number.
#include "platform/db/TField.h"

class TIntegerField : public TField {
public:
    explicit TIntegerField(TComponent* owner);
};
