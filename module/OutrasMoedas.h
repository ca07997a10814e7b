#pragma once
// The module's exports with C linkage, as a host finds them with dlsym:
//   CriaOutrasMoedas                 runs one capture (UFrmOutrasMoedas::CriaOutrasMoedas)
//   Initialize, Finalize             the runtime package protocol: the unit table forwards and
//   GetPackageInfoTable              backwards (platform/rtl/Package.h)
// The unit-qualified exports are in capture/UFrmOutrasMoedas.h.
#include "module/OutrasMoedasExport.h"
#include "platform/rtl/OleVariant.h"
#include "platform/rtl/Package.h"

extern "C" {
OUTRASMOEDAS_EXPORT bool CriaOutrasMoedas(const OleVariant& packet);
OUTRASMOEDAS_EXPORT void Initialize();
OUTRASMOEDAS_EXPORT void Finalize();
OUTRASMOEDAS_EXPORT const PackageInfoTable* GetPackageInfoTable();
}

// The host's view of the call, for a pointer obtained with dlsym("CriaOutrasMoedas").
using TCriaOutrasMoedas = bool (*)(const OleVariant&);
