#pragma once
// The second device library's unit. The module requires the library and calls nothing of it:
// only its initialisation and finalisation run, with the module's, in the package loader's order.
#include "platform/rtl/Package.h"

extern const TPackageUnit HostDevice2Unit;
