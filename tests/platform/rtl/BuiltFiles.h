#pragma once
// The programs and libraries of the build that the runtime's tests load and name. On Linux CMake
// gives their full paths. On Windows it gives their file names only: the suite runs under wine,
// where the build's Linux paths are not the names Windows calls them by, so the paths are taken
// from the folder the suite starts in (ctest starts it in bin/, beside them).
#ifdef _WIN32
#include <string>

// The folder the program started in, a backslash and the name; the text lives as long as the
// program.
const char* BuiltFile(const char* name);

#define RTL_TEST_EXE BuiltFile(RTL_TEST_EXE_NAME)
#define RTL_TEST_PKGA BuiltFile(RTL_TEST_PKGA_NAME)
#define RTL_TEST_PKGB BuiltFile(RTL_TEST_PKGB_NAME)
#define RTL_TEST_FAILING BuiltFile(RTL_TEST_FAILING_NAME)
#define RTL_TEST_MISSING BuiltFile(RTL_TEST_MISSING_NAME)
#define RTL_TEST_UNITS BuiltFile(RTL_TEST_UNITS_NAME)
#define RTL_TEST_PROBE BuiltFile(RTL_TEST_PROBE_NAME)
#define RTL_TEST_PLANTED BuiltFile(RTL_TEST_PLANTED_NAME)
#endif
