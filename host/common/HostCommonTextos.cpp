/*
 * Each function returns one Portuguese text as an AnsiString, either fixed or joined with its
 * arguments in reading order. Literals with accented letters carry the _ansi suffix; pure ASCII
 * pieces go without it, as their bytes are the same in UTF-8 and code page 1252.
 */
#include "host/common/HostCommonTextos.h"

#include "platform/rtl/SysUtils.h"

namespace hostcommon::textos {

AnsiString BotaoSim() {
    return "Sim";
}
AnsiString BotaoNao() {
    return "Não"_ansi;
}
AnsiString BotaoOk() {
    return "OK";
}
AnsiString TituloInformacao() {
    return "Informação"_ansi;
}
AnsiString TituloPergunta() {
    return "Confirmação"_ansi;
}
AnsiString TituloAlerta() {
    return "Atenção"_ansi;
}
AnsiString TituloAviso() {
    return "Aviso";
}
AnsiString TituloErro() {
    return "Erro";
}
// Codigo(5) gives "Código 5".
AnsiString Codigo(int codigo) {
    return "Código "_ansi + IntToStr(codigo);
}

AnsiString TraducaoSemIgual() {
    return "linha sem \"=\" entre a chave e o texto";
}
// The rejected key is quoted first, then the three accepted forms follow as one joined literal.
AnsiString TraducaoChaveInvalida(const AnsiString& chave) {
    return "chave inválida \""_ansi + chave +
           "\" (use Classe.Propriedade, Classe.Componente.Propriedade ou "
           "Classe.Componente.Messages.Chave)";
}
AnsiString TraducaoTextoInvalido() {
    return "o texto não é UTF-8 válido ou tem caracteres fora do código 1252"_ansi;
}
AnsiString TraducaoComponenteAusente(const AnsiString& componente) {
    return "o formulário não tem o componente \""_ansi + componente + "\"";
}
// The component comes first and the property second; both are AnsiString, so swapped arguments
// would still compile.
AnsiString TraducaoPropriedadeAusente(const AnsiString& componente, const AnsiString& propriedade) {
    return "\"" + componente + "\" não tem a propriedade traduzível \""_ansi + propriedade + "\"";
}
AnsiString TraducaoChaveAusente(const AnsiString& componente, const AnsiString& chave) {
    return "a tabela de mensagens \"" + componente + "\" não tem a chave \""_ansi + chave + "\"";
}

}  // namespace hostcommon::textos
