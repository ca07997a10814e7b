/*
 * Fixes the type to ftInteger with size 0; TField rounds and range-checks.
 */
#include "platform/db/TIntegerField.h"

TIntegerField::TIntegerField(TComponent* owner) : TField(owner, ftInteger, 0) {}
