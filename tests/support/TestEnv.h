#pragma once
// Sets an environment variable of the test's process, or removes it (nullptr), on either
// platform. On Windows the C runtime's copy is the one changed: getenv in every DLL of the
// process reads it, while the system's own copy (GetEnvironmentVariable) stays as it was.
#include <cstdlib>

inline void SetTestEnv(const char* var, const char* value) {
#ifdef _WIN32
    // An empty value removes the variable there: Windows has no empty variables.
    _putenv_s(var, value != nullptr ? value : "");
#else
    if (value != nullptr)
        setenv(var, value, 1);
    else
        unsetenv(var);
#endif
}
