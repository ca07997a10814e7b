/*
 * Runs nm on a shared library and turns each line of its output into an ExportedSymbol; when nm
 * cannot be started or prints nothing, the list is empty.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/module/ExportTable.h"

// Linux's table lists sizes: nm -S gives "value size type name" for objects and functions.
std::vector<ExportedSymbol> ExportedSymbols(const std::string& file) {
    std::vector<ExportedSymbol> out;
    const std::string comando = "nm -D --defined-only -S '" + file + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(comando.c_str(), "r"), pclose);
    if (!p) return out;
    char linha[4096];
    while (std::fgets(linha, sizeof linha, p.get())) {
        std::vector<std::string> campos;
        for (char* t = std::strtok(linha, " \n"); t; t = std::strtok(nullptr, " \n"))
            campos.emplace_back(t);
        if (campos.size() < 3) continue;
        ExportedSymbol s;
        s.mangled = campos.back();
        s.name = Demangled(s.mangled);
        // Without a size column the line has three fields and size stays unset; with it, the
        // second field is hexadecimal: 0000000000000010 is 16 bytes.
        if (campos.size() == 4) s.size = std::strtoul(campos[1].c_str(), nullptr, 16);
        out.push_back(s);
    }
    return out;
}
