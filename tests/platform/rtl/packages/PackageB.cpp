// A second test package over the same shared unit.
#include "tests/platform/rtl/packages/TestUnits.h"

namespace {
TModuleRegistration registration;

void Init() {
    LogUnit("init B");
}
void Fin() {
    LogUnit("fin B");
}
const TPackageUnit UnitB{"B", Init, Fin};
const TPackageUnit* const units[] = {&SharedUnit, &UnitB};
// The 2 is the length of units and must change with it, because the table receives a bare pointer
// that does not carry the array's size.
const PackageInfoTable table{"PackageB", 2, units};
}  // namespace

extern "C" {
void Initialize() {
    InitializePackage(table);
}
void Finalize() {
    FinalizePackage(table);
}
const PackageInfoTable* GetPackageInfoTable() {
    return &table;
}
}
