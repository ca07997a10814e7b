#pragma once
// The texts of the command-line parser (CLI11) that reach a person, in Portuguese like the rest of
// the programs' texts, in UTF-8: templates for FormatUtf8 (platform/rtl/SysUtils.h).
namespace clitexts {
// The help's headings and the names of the kinds of values.
inline constexpr const char* Usage = "Uso";
inline constexpr const char* Options = "OPÇÕES";
inline constexpr const char* OptionsGroup = "Opções";
inline constexpr const char* Subcommand = "SUBCOMANDO";
inline constexpr const char* Subcommands = "Subcomandos";
inline constexpr const char* Positionals = "Argumentos";
inline constexpr const char* Required = "OBRIGATORIO";
inline constexpr const char* Text = "TEXTO";
// No accents in what stands in the options' column: the parser pads it by bytes.
inline constexpr const char* Number = "VALOR";
inline constexpr const char* HelpFlag = "mostra esta ajuda e termina";

// The parser's errors. %1... are the parts of its own message: a name, a value, a count.
inline constexpr const char* NotExpected = "argumento inesperado: %1";
inline constexpr const char* NotExpectedMany = "argumentos inesperados: %1";
inline constexpr const char* IsRequired = "falta %1";
inline constexpr const char* SubcommandRequired = "falta o subcomando (veja --help)";
inline constexpr const char* ValueMissing = "%1: falta o valor";
inline constexpr const char* ArgumentCount = "%1 espera %2 argumento(s) e recebeu %3";
inline constexpr const char* NotConvertible = "%1: \"%2\" não é um valor aceito";
inline constexpr const char* NotAllowed = "%2: \"%1\" não é um valor aceito";
inline constexpr const char* NotFound = "opção desconhecida: %1";
inline constexpr const char* Requires = "%1 só vale junto com %2";
// Any other error of the parser, with its own (English) text.
inline constexpr const char* Other = "linha de comando inválida (%1)";
}  // namespace clitexts
