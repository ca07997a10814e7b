/*
 * Fixes the type to ftDate and the size to 0; TField's ftDate cases do the rest.
 */
#include "platform/db/TDateField.h"

TDateField::TDateField(TComponent* owner) : TField(owner, ftDate, 0) {}
