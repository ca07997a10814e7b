/*
 * Keeps the tool's Portuguese wording as constants, apart from the code that picks and fills them.
 * Slots are filled by position, so reordering %1 and %2 in a sentence is harmless, but changing
 * what a number stands for means changing the callers too. Some texts are pieces put into others:
 * a place template is filled first and its result becomes %1 of a fault, which in turn becomes %1
 * of ErrorLine.
 */
#pragma once
// Every text of cdstool that reaches a person, in one place, in UTF-8 (cdstool prints on a
// terminal): templates for FormatUtf8 (platform/rtl/SysUtils.h), whose arguments are UTF-8 too.
namespace cdstool::texts {
// Wraps a finished message; the caller escapes it for the terminal first.
inline constexpr const char* ErrorLine = "cdstool: %1";
inline constexpr const char* BadUsage = "cdstool: %1\nUse --help para ver os subcomandos.";
// %1 is the system's reason. This one is only reported, and the exit status stays 0, while a lost
// result (OutputNotWritten) ends with 1.
inline constexpr const char* HelpNotWritten =
    "cdstool: a ajuda não pôde ser escrita na saída padrão: %1";
inline constexpr const char* OutputNotWritten =
    "cdstool: o resultado não pôde ser escrito na saída padrão: %1";

inline constexpr const char* AppHelp = "Inspeciona e converte arquivos de pacote de dados (.cds)";
inline constexpr const char* ShowHelp =
    "campos e registros como tabela, com os valores na forma do arquivo, a mesma em qualquer "
    "localidade (6.25, 2027-01-05)";
inline constexpr const char* ToJsonHelp =
    "a tabela em JSON na saída padrão, com os valores na forma do arquivo";
// The form is told by the first character that is not blank: '[' means the list of records,
// anything else is read as the to-json form.
inline constexpr const char* FromJsonHelp =
    "grava um arquivo .cds a partir do JSON: a forma de to-json, ou a lista de registros de "
    "formas de recebimento que o --packet do pos-host aceita (docs/payment-packet.md)";
// The backslash is doubled so that the user reads \xHH; a single one would start an escape
// sequence in the C++ literal.
inline constexpr const char* ToCsvHelp =
    "os registros em CSV na saída padrão; os caracteres de controle que um terminal interpretaria "
    "(ESC, BEL, NUL...) saem escritos como \\xHH, tabulações e quebras de linha ficam como estão";
inline constexpr const char* SpreadsheetHelp =
    "na forma que uma planilha da localidade lê: marca de ordem de bytes UTF-8, ';' entre os "
    "campos onde a vírgula é o separador decimal, números e datas da localidade (6,25; "
    "05/01/2027); sem ela, vírgulas e os valores na forma do arquivo (6.25, 2027-01-05)";
inline constexpr const char* LocaleHelp =
    "a localidade da planilha (ex.: pt_BR.UTF-8; no Windows também pt-BR); padrão: a do ambiente";
inline constexpr const char* CdsFileHelp = "arquivo .cds";
inline constexpr const char* CdsOutHelp = "arquivo .cds a gravar";
inline constexpr const char* JsonFileHelp = "arquivo JSON";

// What a name or a text is for, in NotAnsi below.
inline constexpr const char* FileName = "nome de arquivo";
// %1 says what the text is for: FileName, or the place in the document.
inline constexpr const char* NotAnsi =
    "%1: o texto \"%2\" tem um caractere fora da página de código 1252";
inline constexpr const char* CannotReadJson = "não foi possível ler o arquivo '%1'";
// %2 is the parser's own message, cut to a limit by the caller because it can quote much of the
// file.
inline constexpr const char* JsonSyntax = "JSON inválido em '%1': %2";

// show
inline constexpr const char* ShowFile = "Arquivo: %1";
inline constexpr const char* ShowFields = "Campos (%1):";
inline constexpr const char* ShowRecords = "Registros (%1):";
// The seven headings from here to HeadWidth stand over the cells that CdsTable::Show builds, in
// the same order.
inline constexpr const char* HeadNumber = "#";
inline constexpr const char* HeadName = "nome";
inline constexpr const char* HeadType = "tipo";
inline constexpr const char* HeadSize = "tamanho";
inline constexpr const char* HeadLabel = "rótulo";
inline constexpr const char* HeadVisible = "visível";
inline constexpr const char* HeadWidth = "largura";
// Only for the field list of show; boolean values in records are written as true and false.
inline constexpr const char* Yes = "sim";
inline constexpr const char* No = "não";

// The JSON document. A place is where in it a fault lies: "documento", "campo 2 (IDTIPO)",
// "registro 3, campo VALOR"; the texts after the places start with it as %1.
inline constexpr const char* Document = "documento";
inline constexpr const char* FieldAt = "campo %1";
inline constexpr const char* FieldAtNamed = "campo %1 (%2)";
inline constexpr const char* RecordAt = "registro %1";
inline constexpr const char* RecordFieldAt = "registro %1, campo %2";
// Puts a place before a message that lacks one, as with a date: "registro 3, campo DTCOTACAO: data
// inválida ...".
inline constexpr const char* AtPlace = "%1: %2";
inline constexpr const char* NotAnObject = "%1: deve ser um objeto";
// For keys of the document and of a field's description; a key inside a record that matches no
// declared field gets UnknownField.
inline constexpr const char* UnknownKey = "%1: chave desconhecida \"%2\"";
inline constexpr const char* UnknownField = "%1: campo desconhecido \"%2\"";
inline constexpr const char* DocumentNotObject = "o documento não é um objeto JSON";
// One text for three cases: "fields" missing, not a list, or empty.
inline constexpr const char* NoFields =
    "documento: \"fields\" deve ser uma lista não vazia de campos";
inline constexpr const char* RecordsNotList = "documento: \"records\" deve ser uma lista";
inline constexpr const char* NoName = "%1: falta \"name\"";
inline constexpr const char* NoType = "%1: falta \"type\"";
// The types in parentheses are those FromJson can fill with values; a new type has to be added in
// both.
inline constexpr const char* UnknownType =
    "%1: tipo desconhecido \"%2\" (string, float, integer, date ou boolean)";
inline constexpr const char* NoSize = "%1: um campo string precisa de \"size\"";
// Given for sizes outside 1 to 8192, with the size as %2.
inline constexpr const char* BadSize = "%1: tamanho impossível %2";
inline constexpr const char* SizeNotString = "%1: \"size\" só vale para campos string";
inline constexpr const char* LabelNotText = "%1: \"label\" deve ser um texto";
inline constexpr const char* LabelTooLong = "%1: rótulo com mais de 255 caracteres";
inline constexpr const char* VisibleNotBoolean = "%1: \"visible\" deve ser true ou false";
// The range repeats the check in CdsJson::FromJson, so the two must change together.
inline constexpr const char* BadDisplayWidth =
    "%1: \"displayWidth\" deve ser um inteiro de 0 a 65535";
inline constexpr const char* NumberWithoutJson = "%1: o número %2 não tem forma em JSON";
// %2 is one of the Expected... texts.
inline constexpr const char* WrongValue = "%1: esperado %2, encontrado %3";
// This and the next four complete "esperado %2", so they are phrases without a capital or a full
// stop.
inline constexpr const char* ExpectedText = "um texto";
inline constexpr const char* ExpectedNumber = "um número";
inline constexpr const char* ExpectedInteger = "um inteiro";
inline constexpr const char* ExpectedDate = "uma data \"aaaa-mm-dd\"";
inline constexpr const char* ExpectedBoolean = "true ou false";
inline constexpr const char* BadDate = "data inválida \"%1\" (esperado aaaa-mm-dd)";
}  // namespace cdstool::texts
