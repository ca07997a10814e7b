#pragma once
// Every text of the common host library that a person may read, in one place: UTF-8 templates
// for FormatText (platform/rtl/SysUtils.h), which converts them to code page 1252 and puts its
// arguments, already 1252, in place of "%1", "%2" ...

namespace hostcommon::textos {

inline constexpr const char* BotaoSim = "Sim";
inline constexpr const char* BotaoNao = "Não";
inline constexpr const char* BotaoOk = "OK";
inline constexpr const char* TituloInformacao = "Informação";
inline constexpr const char* TituloPergunta = "Confirmação";
inline constexpr const char* TituloAlerta = "Atenção";
inline constexpr const char* TituloAviso = "Aviso";
inline constexpr const char* TituloErro = "Erro";
inline constexpr const char* Codigo = "Código %1";

// On standard error, in UTF-8 (for FormatUtf8): a line of the translation file that could not
// be applied (%1 the file, %2 the line number, %3 the reason), and a registration that failed
// while the library was loading.
inline constexpr const char* TraducaoIgnorada = "Trad: %1:%2: %3";
inline constexpr const char* RegistroFalhou = "hostcommon: %1";

inline constexpr const char* TraducaoSemIgual = "linha sem \"=\" entre a chave e o texto";
inline constexpr const char* TraducaoChaveInvalida =
    "chave inválida \"%1\" (use Classe.Propriedade, Classe.Componente.Propriedade ou "
    "Classe.Componente.Messages.Chave)";
inline constexpr const char* TraducaoTextoInvalido =
    "o texto não é UTF-8 válido ou tem caracteres fora do código 1252";
inline constexpr const char* TraducaoComponenteAusente = "o formulário não tem o componente \"%1\"";
inline constexpr const char* TraducaoPropriedadeAusente =
    "\"%1\" não tem a propriedade traduzível \"%2\"";
inline constexpr const char* TraducaoChaveAusente =
    "a tabela de mensagens \"%1\" não tem a chave \"%2\"";

}  // namespace hostcommon::textos
