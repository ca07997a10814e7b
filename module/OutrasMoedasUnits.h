#pragma once
// The capture form's unit, for the module's package table.
#include "platform/rtl/Package.h"

namespace UFrmOutrasMoedas {
// Initialisation: boResult false. Nothing to finalise.
extern const TPackageUnit UnitInfo;
}  // namespace UFrmOutrasMoedas
