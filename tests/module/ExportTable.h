#pragma once
// The names a module's file exports, as the system's loader finds them: the defined symbols of
// the dynamic symbol table on Linux (nm -D), the names of the PE export directory on Windows.
#include <cxxabi.h>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

struct ExportedSymbol {
    std::string mangled;
    std::string name;                 // demangled; the mangled name when it is not C++
    std::optional<std::size_t> size;  // the object's size in bytes, where the table holds it
};

// Empty when the file cannot be read or holds no export table.
std::vector<ExportedSymbol> ExportedSymbols(const std::string& file);

// The demangled form of a C++ name; the name itself for any other.
inline std::string Demangled(const std::string& mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : mangled;
    std::free(d);
    return name;
}
