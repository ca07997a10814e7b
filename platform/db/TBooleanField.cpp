/*
 * Fixes the base field's type to ftBoolean with size 0.
 */
#include "platform/db/TBooleanField.h"

TBooleanField::TBooleanField(TComponent* owner) : TField(owner, ftBoolean, 0) {}
