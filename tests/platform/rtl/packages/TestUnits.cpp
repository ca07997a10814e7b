/*
 * Holds the one log that units append to in the order they run, and the shared unit itself.
 */
#include "tests/platform/rtl/packages/TestUnits.h"

std::vector<std::string>& UnitLog() {
    static std::vector<std::string> log;
    return log;
}

void LogUnit(const char* what) {
    UnitLog().emplace_back(what);
}

namespace {
void SharedInit() {
    LogUnit("init Shared");
}
void SharedFin() {
    LogUnit("fin Shared");
}
}  // namespace

const TPackageUnit SharedUnit{"Shared", SharedInit, SharedFin};

const void* AddressInUnitLibrary() {
    // Static, so its address lies in this library and not on the stack.
    static const int here = 0;
    return &here;
}

extern "C" int UnitLibraryMarker() {
    return 42;
}
