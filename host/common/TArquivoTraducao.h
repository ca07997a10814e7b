#pragma once
// The translation file that Trad reads (its format is told in Trad.h), parsed once per call.
// Parsing never throws: a line it cannot use becomes an error with its number, and the rest of
// the file still counts.
#include <string_view>
#include <vector>

#include "platform/rtl/AnsiString.h"

namespace hostcommon::detail {

struct TLinhaTraducao {
    int Numero = 0;          // 1-based line of the file
    AnsiString Classe;       // the form's class
    AnsiString Componente;   // "" for the form itself
    AnsiString Propriedade;  // "Caption", or "Messages.<key>"
    AnsiString Texto;        // code page 1252, "\n" already a line break
};

struct TErroTraducao {
    int Numero = 0;
    AnsiString Motivo;  // Portuguese, 1252
};

class TArquivoTraducao {
public:
    // `utf8` is the whole file; a leading byte-order mark is skipped, CR LF ends lines too.
    static TArquivoTraducao Le(std::string_view utf8);

    const std::vector<TLinhaTraducao>& Linhas() const noexcept { return m_linhas; }
    const std::vector<TErroTraducao>& Erros() const noexcept { return m_erros; }

private:
    std::vector<TLinhaTraducao> m_linhas;
    std::vector<TErroTraducao> m_erros;
};

}  // namespace hostcommon::detail
