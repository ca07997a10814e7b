#pragma once
// Runtime packages: shared libraries loaded at run time that export, with C linkage,
//   void Initialize();  void Finalize();  const PackageInfoTable* GetPackageInfoTable();
// A package's table lists the units it carries or uses, in initialisation order. A unit of a
// shared library (a TPackageUnit object lives once in the process) is initialised when the first
// package that lists it is initialised and finalised when the last one is finalised.
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"

struct TPackageUnit {
    const char* Name;
    void (*Initialization)();  // may be nullptr
    void (*Finalization)();    // may be nullptr
};

struct PackageInfoTable {
    const char* PackageName;
    int UnitCount;
    const TPackageUnit* const* Units;
};

// What a package's Initialize and Finalize do: walk the table forwards, and backwards. A second
// InitializePackage of the same table without a FinalizePackage between does nothing.
void InitializePackage(const PackageInfoTable& table);
void FinalizePackage(const PackageInfoTable& table);

// dlopen, check the three exports, Initialize. Throws EPackageError naming the file and the reason
// (the loader's message, or the missing export); nothing stays loaded after a failure.
HMODULE LoadPackage(const AnsiString& fileName);
// Finalize, then dlclose. Throws EPackageError for a handle that LoadPackage did not return.
void UnloadPackage(HMODULE module);
// The symbol of a loaded package or module; nullptr when it has none.
void* GetPackageProc(HMODULE module, const char* name);
