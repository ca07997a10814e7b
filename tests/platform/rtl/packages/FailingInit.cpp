// A package whose second unit fails to initialise: the load must undo the first.
#include "platform/rtl/EConvertError.h"
#include "tests/platform/rtl/packages/TestUnits.h"

namespace {
TModuleRegistration registration;

void Init() {
    LogUnit("init Failing");
    throw EConvertError("unidade quebrada");
}
const TPackageUnit UnitFailing{"Failing", Init, nullptr};
const TPackageUnit* const units[] = {&SharedUnit, &UnitFailing};
const PackageInfoTable table{"FailingInit", 2, units};
}  // namespace

extern "C" {
void Initialize() { InitializePackage(table); }
void Finalize() { FinalizePackage(table); }
const PackageInfoTable* GetPackageInfoTable() { return &table; }
}
