/*
 * Holds the Portuguese wording of layout, list and component-name errors as constants, so that the
 * code raising an error supplies only the variable parts. Arguments are matched by position, which
 * makes the order of the placeholders a contract with the callers: wrongKind in
 * TClassRegistry.cpp, for one, passes the property path, the expected kind and the found kind.
 * Some texts are fragments that fill a placeholder of another text. A fragment with accented
 * letters has to go through FormatText itself first, because arguments are taken as code page 1252
 * already.
 */
#pragma once
// The texts of this library that an operator may read (errors of layouts and lists): UTF-8
// templates for FormatText (platform/rtl/SysUtils.h), which converts them to code page 1252 and
// puts its arguments, already 1252, in place of "%1", "%2" ...
#include "platform/rtl/AnsiString.h"

namespace classes::texts {

// Starts with a space because it reads as a suffix to another message.
inline constexpr const char* AtLine = " (linha %1)";
inline constexpr const char* ListIndex =
    "índice de lista fora dos limites: %1 (a lista tem %2 linhas)";
inline constexpr const char* UnexpectedEnd = "fim inesperado do layout";
inline constexpr const char* EndOfText = "fim do texto";  // what was found, at the end
inline constexpr const char* UnexpectedChar = "caractere inesperado '%1' no layout";
// %1 is one of the Want... texts below.
inline constexpr const char* Expected = "esperado %1, encontrado \"%2\"";
// Literal tokens carry their own double quotes and descriptions have none, since Expected quotes
// only %2. With WantColon and a found "x" the message reads: esperado ":", encontrado "x".
inline constexpr const char* WantObject = "\"object\"";
inline constexpr const char* WantName = "um nome";
inline constexpr const char* WantColon = "\":\"";
inline constexpr const char* WantClassName = "um nome de classe";
inline constexpr const char* WantPropertyOrEnd = "um nome de propriedade, \"object\" ou \"end\"";
inline constexpr const char* WantPropertyName = "um nome de propriedade";
inline constexpr const char* WantEquals = "\"=\"";
inline constexpr const char* WantIdentifier = "um identificador";
inline constexpr const char* WantCommaOrBracket = "\",\" ou \"]\"";
inline constexpr const char* WantTextAfterPlus = "um texto depois de \"+\"";
inline constexpr const char* Unterminated = "texto sem o apóstrofo final";
inline constexpr const char* BadCharCode = "código de caractere inválido: #%1";
inline constexpr const char* NotAnsi = "texto com caractere fora do código 1252";
inline constexpr const char* BadInteger = "número inválido: %1";
inline constexpr const char* TooDeep = "objetos aninhados demais (mais de %1 níveis)";
inline constexpr const char* TrailingText = "texto depois do fim do objeto raiz: \"%1\"";
inline constexpr const char* UnknownClass = "classe desconhecida: %1";
inline constexpr const char* CannotCreate = "a classe %1 não pode ser criada por um layout";
inline constexpr const char* RootClass = "o layout é de %1, mas o formulário é %2";
inline constexpr const char* UnknownProperty = "propriedade desconhecida: %1.%2";
inline constexpr const char* WrongKind = "%1: esperado %2, encontrado %3";
// What WrongKind says was expected, and what it found (KindName in TLayoutValue.h).
inline constexpr const char* KindBoolean = "True ou False";
inline constexpr const char* KindInteger = "inteiro";
inline constexpr const char* KindText = "texto";
inline constexpr const char* KindTextList = "lista de textos";
inline constexpr const char* KindIdentifier = "identificador";
// Expected kind for an enumeration whose table was registered with acceptsIntegers; the other
// tables report KindIdentifier.
inline constexpr const char* KindIdentifierOrInteger = "identificador ou inteiro";
inline constexpr const char* KindSet = "conjunto";
inline constexpr const char* KindMethodName = "nome de método";
inline constexpr const char* KindList = "lista";
inline constexpr const char* KindUnknown = "?";
// %2 is the number as written for an integer property, but the identifier's name for a set element
// whose value does not fit the 32-bit mask.
inline constexpr const char* OutOfRange = "%1: valor fora dos limites: %2";
inline constexpr const char* UnknownIdentifier = "%1: identificador desconhecido: %2";
// %2 is the C++ type name after demangling, because an enumeration without a table has no other
// name to show.
inline constexpr const char* NoEnumNames = "%1: o tipo %2 não tem nomes registrados";
inline constexpr const char* NoConverter = "%1: nenhuma conversão registrada para o tipo %2";
inline constexpr const char* UnknownHandler = "%1: método desconhecido: %2";
inline constexpr const char* HandlerKind = "%1: o método %2 não tem a assinatura do evento";
inline constexpr const char* FieldClass = "o campo %1 é %2, mas o objeto é %3";
inline constexpr const char* DuplicateName = "nome repetido no layout: %1";
inline constexpr const char* BadName = "nome de componente inválido: %1";
// A setter's own error, after the property it was setting.
inline constexpr const char* InProperty = "%1: %2";

inline constexpr const char* ComponentBadName = "Nome de componente inválido: \"%1\"";
inline constexpr const char* ComponentDuplicate = "Já existe um componente com o nome \"%1\"";

}  // namespace classes::texts
