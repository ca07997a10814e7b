// A package without its own Finalize; the library it links provides one.
#include "platform/rtl/Package.h"

namespace {
const PackageInfoTable table{"MissingFinalize", 0, nullptr};
}

extern "C" {
void Initialize() {
    InitializePackage(table);
}
const PackageInfoTable* GetPackageInfoTable() {
    return &table;
}
}
