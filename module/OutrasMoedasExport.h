#pragma once
// Only what carries OUTRASMOEDAS_EXPORT is exported: on Linux the module is built with
// -fvisibility=hidden, on Windows the first dllexport turns the linker's export of every global
// symbol off. The list is the same on both (module/OutrasMoedas.map, module/OutrasMoedas.def).
//
// OUTRASMOEDAS_EXPORT_TYPE is for an enumeration: its type information is exported, but Windows
// exports no type, only objects and functions (the .def file names that one).
#ifdef _WIN32
#define OUTRASMOEDAS_EXPORT __declspec(dllexport)
#define OUTRASMOEDAS_EXPORT_TYPE
#else
#define OUTRASMOEDAS_EXPORT __attribute__((visibility("default")))
#define OUTRASMOEDAS_EXPORT_TYPE OUTRASMOEDAS_EXPORT
#endif
