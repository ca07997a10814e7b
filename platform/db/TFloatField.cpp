/*
 * Fixes the type to ftFloat with size 0; TField does all conversions.
 */
#include "platform/db/TFloatField.h"

TFloatField::TFloatField(TComponent* owner) : TField(owner, ftFloat, 0) {}
