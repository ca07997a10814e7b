#pragma once
// Every text of the runtime that can reach an operator, in one place. They are written in UTF-8
// here as templates for FormatText (platform/rtl/SysUtils.h), which converts them to code page
// 1252 and puts its arguments, already 1252, in place of "%1", "%2" ...
#include <initializer_list>

#include "platform/rtl/AnsiString.h"

namespace rtl::texts {
inline constexpr const char* NotAnsiChar =
    "o caractere U+%1 (byte 0x%2 na posição %3) não existe no código 1252";
inline constexpr const char* NotUtf8 = "byte 0x%1 na posição %2 não é UTF-8 válido";
inline constexpr const char* Utf8Truncated =
    "sequência UTF-8 incompleta no fim do texto (byte 0x%1 na posição %2)";
inline constexpr const char* NotAnsiWideChar =
    "o caractere U+%1 (unidade UTF-16 na posição %2) não existe no código 1252";
inline constexpr const char* LoneSurrogate =
    "unidade UTF-16 0x%1 na posição %2 é metade de um par que falta";
inline constexpr const char* UndefinedAnsiByte =
    "byte 0x%1 na posição %2 não é definido no código 1252";

// After the first characters of a long text that a message quotes (QuotedSlice.h): %1 is the
// whole text's length.
inline constexpr const char* SliceRest = "… (%1 caracteres)";

inline constexpr const char* NotAFloat = "'%1' não é um valor numérico válido";
inline constexpr const char* NotAnInteger = "'%1' não é um valor inteiro válido";
inline constexpr const char* BadDate = "data inválida: %1-%2-%3";
inline constexpr const char* BadTime = "hora inválida: %1:%2:%3.%4";
inline constexpr const char* LocaleMissing = "localidade '%1' não está instalada";

inline constexpr const char* VariantKind = "variante do tipo %1 não pode ser lida como %2";

inline constexpr const char* UnknownModule = "módulo desconhecido: %1";
inline constexpr const char* ResourceMissing = "recurso %1 \"%2\" não encontrado em %3";
inline constexpr const char* VersionLine = "informação de versão de %1, linha %2: %3";
inline constexpr const char* VersionNoEquals = "\"%1\" não tem a forma chave=valor";
inline constexpr const char* VersionDuplicate = "chave \"%1\" repetida";
inline constexpr const char* VersionBadNumber = "FileVersion \"%1\" não tem a forma a.b.c.d";
inline constexpr const char* VersionBadCodePage = "CodePage \"%1\" não é um número";

inline constexpr const char* PackageLoad = "não foi possível carregar o pacote %1: %2";
inline constexpr const char* PackageNoExport =
    "não foi possível carregar o pacote %1: falta a função %2";
inline constexpr const char* PackageInit = "falha ao inicializar o pacote %1: %2";
inline constexpr const char* PackageFinal = "falha ao finalizar o pacote %1: %2";
inline constexpr const char* PackageUnload = "não foi possível descarregar o pacote %1: %2";
inline constexpr const char* PackageUnknown = "%1 não é um pacote carregado";
inline constexpr const char* PackageBadTable = "tabela de unidades inválida no pacote %1";
inline constexpr const char* UnknownError = "erro desconhecido";
inline constexpr const char* SystemError = "%1 (erro %2 do sistema)";
}  // namespace rtl::texts

namespace rtl::detail {
// For texts that come from the system (dlerror, strerror), which may be null: UTF-8, with '?' for
// what 1252 cannot hold. Only for messages, where a lost accent beats a lost error.
AnsiString SystemText(const char* utf8);
AnsiString PointerText(const void* address);
}  // namespace rtl::detail
