// A test package: the shared unit, then its own. It registers itself as a module and carries
// resources and a version.
#include "platform/rtl/Paths.h"
#include "tests/platform/rtl/packages/TestUnits.h"

namespace {
TModuleRegistration registration;

void Init() {
    LogUnit("init A");
}
void Fin() {
    LogUnit("fin A");
}
const TPackageUnit UnitA{"A", Init, Fin};
const TPackageUnit* const units[] = {&SharedUnit, &UnitA};
const PackageInfoTable table{"PackageA", 2, units};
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

// What the runtime answers when asked from inside a loaded module.
const char* PackageExeFileName() {
    static AnsiString name;
    name = ExeFileName();
    return name.c_str();
}
HMODULE PackageInstance() {
    return ModuleOfAddress(&table);
}
}
