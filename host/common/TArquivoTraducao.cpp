/*
 * Turns the file's bytes into a list of usable lines and a list of numbered errors, both in file
 * order. Le cuts off one line at a time, skips blanks and comments, then splits the rest at '='
 * into key and text. The key goes through partes and identificador, the text through quebras and
 * the conversion to 1252. A failure at any step records one error and moves on to the next line.
 */
#include "host/common/TArquivoTraducao.h"

#include <cctype>

#include "host/common/HostCommonTextos.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

namespace hostcommon::detail {
namespace {

// The casts matter: the ctype functions are undefined for a negative char, which bytes above 127
// can be.
bool identificador(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        if (c != '_' && !std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Empty parts are kept, so "A..B" gives three parts and the empty middle one is refused later. The
// views point into `chave`, which must outlive them.
std::vector<std::string_view> partes(std::string_view chave) {
    std::vector<std::string_view> out;
    std::size_t inicio = 0;
    for (;;) {
        const auto ponto = chave.find('.', inicio);
        out.push_back(
            chave.substr(inicio, ponto == std::string_view::npos ? ponto : ponto - inicio));
        if (ponto == std::string_view::npos) return out;
        inicio = ponto + 1;
    }
}

// The backslash has no escape of its own: two backslashes and an "n" give one backslash and a line
// break.
std::string quebras(std::string_view texto) {
    std::string out;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\\' && i + 1 < texto.size() && texto[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(texto[i]);
        }
    }
    return out;
}

}  // namespace

TArquivoTraducao TArquivoTraducao::Le(std::string_view utf8) {
    TArquivoTraducao arquivo;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    int numero = 0;
    while (!utf8.empty()) {
        ++numero;
        const auto fim = utf8.find('\n');
        std::string_view linha = utf8.substr(0, fim);
        // A last line without a line end is taken whole, which also ends the loop.
        utf8.remove_prefix(fim == std::string_view::npos ? utf8.size() : fim + 1);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);

        const AnsiString semBrancos = Trim(AnsiString(linha));
        if (semBrancos.empty() || semBrancos[0] == '#' || semBrancos[0] == ';') continue;

        // The first '=' divides the line, so the text may hold more of them.
        const auto igual = linha.find('=');
        if (igual == std::string_view::npos) {
            arquivo.m_erros.push_back({numero, FormatText(textos::TraducaoSemIgual)});
            continue;
        }
        const AnsiString chave = Trim(AnsiString(linha.substr(0, igual)));
        const auto p = partes(chave);
        TLinhaTraducao t;
        t.Numero = numero;
        bool ok = p.size() >= 2 && identificador(p[0]);
        if (ok && p.size() == 2) {
            t.Propriedade = p[1];
        } else if (ok && p.size() == 3) {
            t.Componente = p[1];
            t.Propriedade = p[2];
        } else if (ok && p.size() >= 4 && p[2] == "Messages") {
            // A message key may itself hold dots: all that follows "Messages." is the key.
            t.Componente = p[1];
            t.Propriedade = chave.substr(chave.find(".Messages.") + 1);
        } else {
            ok = false;
        }
        // "Messages." is 9 characters long, so the size test below demands a key after it. A
        // two-part key has no component to check.
        const bool chaveMensagem = t.Propriedade.rfind("Messages.", 0) == 0;
        if (ok)
            ok = (p.size() == 2 || identificador(t.Componente)) &&
                 (chaveMensagem ? t.Propriedade.size() > 9 : identificador(t.Propriedade));
        if (!ok) {
            arquivo.m_erros.push_back({numero, FormatText(textos::TraducaoChaveInvalida, {chave})});
            continue;
        }
        t.Classe = p[0];
        try {
            // The text is not trimmed, unlike the key: blanks after '=' belong to it.
            t.Texto = Utf8ToAnsi(quebras(linha.substr(igual + 1)));
        } catch (const Exception&) {
            arquivo.m_erros.push_back({numero, FormatText(textos::TraducaoTextoInvalido)});
            continue;
        }
        arquivo.m_linhas.push_back(std::move(t));
    }
    return arquivo;
}

}  // namespace hostcommon::detail
