// A test package: the shared unit, then its own. Built twice, as pkga and pkgb, with the letter
// of its unit in TEST_PACKAGE_LETTER ("A", "B"). It registers itself as a module; pkga carries
// resources and a version too (CMakeLists.txt).
#include "platform/rtl/Paths.h"
#include "tests/platform/rtl/packages/TestUnits.h"

namespace {
TModuleRegistration registration;

void Init() {
    LogUnit("init " TEST_PACKAGE_LETTER);
}
void Fin() {
    LogUnit("fin " TEST_PACKAGE_LETTER);
}
const TPackageUnit OwnUnit{TEST_PACKAGE_LETTER, Init, Fin};
const TPackageUnit* const units[] = {&SharedUnit, &OwnUnit};
const PackageInfoTable table{"Package" TEST_PACKAGE_LETTER, 2, units};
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
