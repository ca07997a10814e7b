// The module as a runtime package: its unit table, the package protocol's three exports, the
// plain-named capture call, and its registration in the runtime's module list.
//
// Order of the unit table: the libraries the module requires, then its own units, the capture
// form's unit last. The runtime initialises a shared library's unit once per process however
// many packages list it, and ignores a second Initialize without a Finalize between.
#include <iterator>

#include "capture/UFrmOutrasMoedas.h"
#include "host/common/HostCommonUnit.h"
#include "host/device2/HostDevice2Unit.h"
#include "host/keyboard/HostKeyboardUnit.h"
#include "module/OutrasMoedas.h"
#include "module/OutrasMoedasUnits.h"
#include "platform/rtl/Module.h"
#include "platform/rtl/Package.h"

namespace {

// The package's own unit and the runtime's start-up unit have nothing to do here: the
// runtime library does the start-up work when it is loaded. They are listed so that the table
// names the three units that the package contains, as its package information does.
const TPackageUnit OutrasMoedasUnit{"OutrasMoedas", nullptr, nullptr};
const TPackageUnit SysInitUnit{"SysInit", nullptr, nullptr};

const TPackageUnit* const kUnits[] = {
    &HostDevice2Unit,  &HostKeyboardUnit, &HostCommonUnit,
    &OutrasMoedasUnit, &SysInitUnit,      &UFrmOutrasMoedas::UnitInfo,
};

const PackageInfoTable kTable{"OutrasMoedas", static_cast<int>(std::size(kUnits)), kUnits};

// Registers the module in the runtime's list (and finds its localised resource module) when
// the system loads it; removes it when the system unloads it.
const TModuleRegistration kRegistration;

}  // namespace

extern "C" {

bool CriaOutrasMoedas(const OleVariant& packet) {
    return UFrmOutrasMoedas::CriaOutrasMoedas(packet);
}

void Initialize() {
    InitializePackage(kTable);
}

void Finalize() {
    FinalizePackage(kTable);
}

const PackageInfoTable* GetPackageInfoTable() {
    return &kTable;
}
}
