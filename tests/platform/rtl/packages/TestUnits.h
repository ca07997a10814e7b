#pragma once
// A unit library shared by the test packages: its unit and the packages' own units write every
// initialisation and finalisation into one log, so a test can read the order across packages.
#include <string>
#include <vector>

#include "platform/rtl/Package.h"

extern const TPackageUnit SharedUnit;

std::vector<std::string>& UnitLog();
// For the packages' own units.
void LogUnit(const char* what);

// An address that lies in this library itself, on every platform: on Windows the address of a
// function taken in another module is that module's import stub.
const void* AddressInUnitLibrary();

// A plain-named export of this library, which the packages' dlsym would also reach.
extern "C" int UnitLibraryMarker();
