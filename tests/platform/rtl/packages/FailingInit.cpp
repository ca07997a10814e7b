// A package whose second unit fails to initialise: the load must undo the first. Built with
// hidden visibility (on Windows: only what it marks for export), as the system's module is, so
// the runtime must still recognise the error thrown here as one of its own classes.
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

#ifdef _WIN32
#define PACKAGE_EXPORT __declspec(dllexport)
#else
#define PACKAGE_EXPORT __attribute__((visibility("default")))
#endif
extern "C" {
PACKAGE_EXPORT void Initialize() {
    InitializePackage(table);
}
PACKAGE_EXPORT void Finalize() {
    FinalizePackage(table);
}
PACKAGE_EXPORT const PackageInfoTable* GetPackageInfoTable() {
    return &table;
}
}
