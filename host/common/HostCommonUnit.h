#pragma once
// The common host library's unit, for the package tables of the modules that use it.
#include "platform/rtl/Package.h"

extern const TPackageUnit HostCommonUnit;
