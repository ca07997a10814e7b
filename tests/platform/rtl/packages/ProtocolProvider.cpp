// A library that exports the whole package protocol, for a package that links it but lacks one
// of the exports itself: dlsym would find this library's, and the loader must not accept it.
#include "platform/rtl/Package.h"

namespace {
const PackageInfoTable table{"ProtocolProvider", 0, nullptr};
}

extern "C" {
void Initialize() {}
void Finalize() {}
const PackageInfoTable* GetPackageInfoTable() {
    return &table;
}
}
