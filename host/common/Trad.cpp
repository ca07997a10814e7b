/*
 * Applies the translation file beside the executable to one form. The file is read whole and
 * parsed into lines and errors; the lines whose class matches the form go one by one through a
 * helper that finds the target and sets its text. That helper returns a reason for a line it
 * cannot apply, so the line is reported on stderr and the loop goes on to the next.
 */
#include "host/common/Trad.h"

#include <strings.h>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/common/HostCommonTextos.h"
#include "host/common/TArquivoTraducao.h"
#include "host/common/TMessages.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TForm.h"

namespace hostcommon::detail {
namespace {

const char* const kArquivo = "TRADUCAO.TXT";

// A text whose conversion throws goes out with its bytes as they are, so the report is still
// written.
std::string paraTerminal(const AnsiString& texto) {
    try {
        return AnsiToUtf8(texto);
    } catch (...) {
        return texto;
    }
}

void reporta(const AnsiString& caminho, int linha, const AnsiString& motivo) {
    const std::string texto =
        FormatUtf8(textos::TraducaoIgnorada,
                   {paraTerminal(caminho), std::to_string(linha), paraTerminal(motivo)});
    std::fprintf(stderr, "%s\n", texto.c_str());
}

// What one line does to the form; the reason when it cannot be applied, "" when it was.
AnsiString aplica(TForm& form, const TLinhaTraducao& t) {
    TComponent* alvo = &form;
    if (!t.Componente.empty()) {
        alvo = form.FindComponent(t.Componente);
        if (!alvo) return FormatText(textos::TraducaoComponenteAusente, {t.Componente});
    }
    const AnsiString nome = t.Componente.empty() ? form.Name() : t.Componente;
    if (strcasecmp(t.Propriedade.c_str(), "Caption") == 0) {
        if (auto* controle = dynamic_cast<TControl*>(alvo)) {
            controle->SetCaption(t.Texto);
            return {};
        }
        return FormatText(textos::TraducaoPropriedadeAusente, {nome, t.Propriedade});
    }
    // A match sought only at position 0 makes this a prefix test; the prefix's nine characters are
    // then cut off, so "Messages.Erro" gives the key "Erro".
    if (t.Propriedade.rfind("Messages.", 0) == 0) {
        auto* tabela = dynamic_cast<TMessages*>(alvo);
        if (!tabela) return FormatText(textos::TraducaoPropriedadeAusente, {nome, "Messages"});
        const AnsiString chave = t.Propriedade.substr(9);
        if (!tabela->SetMsg(chave, t.Texto))
            return FormatText(textos::TraducaoChaveAusente, {nome, chave});
        return {};
    }
    return FormatText(textos::TraducaoPropriedadeAusente, {nome, t.Propriedade});
}

}  // namespace
}  // namespace hostcommon::detail

void Trad(TForm* form) {
    using namespace hostcommon::detail;
    if (!form) return;
    const AnsiString caminho = ExtractFilePath(ExeFileName()) + kArquivo;
    if (!FileExists(caminho)) return;
    std::ifstream in(AnsiToUtf8(caminho), std::ios::binary);
    if (!in) return;  // vanished or unreadable: as if there were none
    std::ostringstream conteudo;
    conteudo << in.rdbuf();

    const TArquivoTraducao arquivo = TArquivoTraducao::Le(conteudo.str());
    // Parse errors come before the class filter, so they are reported whichever form is opening.
    for (const auto& e : arquivo.Erros()) reporta(caminho, e.Numero, e.Motivo);
    const AnsiString classe = form->LayoutClassName();
    // Of two lines that set the same caption, the one later in this list stands.
    for (const auto& linha : arquivo.Linhas()) {
        if (strcasecmp(linha.Classe.c_str(), classe.c_str()) != 0) continue;
        const AnsiString motivo = aplica(*form, linha);
        if (!motivo.empty()) reporta(caminho, linha.Numero, motivo);
    }
}
