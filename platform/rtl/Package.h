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
// InitializePackage of the same table without a FinalizePackage between does nothing, and so
// does a FinalizePackage of a table that is not initialised. A table is known by its address, a
// unit by the address of its TPackageUnit. When a unit's initialisation throws, the units that
// this table brought up are finalised again, in reverse, and the error passes on. When
// finalisations throw, the others still run and the first error passes on afterwards.
// Throws EPackageError for a malformed table (negative count, a null unit).
void InitializePackage(const PackageInfoTable& table);
void FinalizePackage(const PackageInfoTable& table);

// Load the library (dlopen on Linux, LoadLibraryExW on Windows), check the three exports,
// Initialize. Throws EPackageError naming the file and the reason (the loader's message, or the
// missing export); nothing stays loaded after a failure. The exports must be defined in the file
// itself: one that a dependency provides does not count. A file given without a folder is searched
// for as the system searches (the runtime's own folder first on Linux, the program's on Windows);
// one given with a folder finds its own dependencies beside it on Windows.
// Loading a package that is already loaded counts once more and does not initialise it again.
HMODULE LoadPackage(const AnsiString& fileName);
// Finalize (on the last unload of that package), then dlclose or FreeLibrary. Throws EPackageError
// for a handle that LoadPackage did not return, and naming the file when Finalize fails (it is
// unloaded still).
void UnloadPackage(HMODULE module);
// The symbol of a loaded package or of any module of the process, defined in that module itself
// (never one that a library it depends on provides); nullptr when it has none.
void* GetPackageProc(HMODULE module, const char* name);
