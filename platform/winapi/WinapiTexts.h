#pragma once
// Every text of the OS-call layer that can reach an operator, in one place. Written in UTF-8 and
// converted to code page 1252 by WinapiText when an error is raised; "%1", "%2" stand for the
// arguments, which are already 1252 and are inserted as they are.
#include <initializer_list>

#include "platform/rtl/AnsiString.h"

namespace winapi::texts {
inline constexpr const char* NoWindowSystem = "nenhum sistema de janelas foi definido";
inline constexpr const char* WindowSystemInUse =
    "o sistema de janelas não pode ser trocado com %1 janela(s) aberta(s)";
inline constexpr const char* BadWindowSize = "tamanho de janela inválido: %1 x %2";
inline constexpr const char* NoBackingStore =
    "não foi possível criar a imagem de %1 x %2 da janela";
inline constexpr const char* InvalidWindow = "janela inexistente: %1";
inline constexpr const char* SnapshotWrite = "não foi possível gravar a imagem da janela em %1: %2";
inline constexpr const char* UnknownModule = "módulo desconhecido: %1";
inline constexpr const char* LoadFailed = "não foi possível carregar %1: %2";
inline constexpr const char* MissingSymbol = "a função %1 não existe no módulo %2";
inline constexpr const char* NoFileName = "nome de arquivo vazio";
}  // namespace winapi::texts

namespace winapi::detail {
// The text in 1252 with %1.. replaced by the arguments.
AnsiString WinapiText(const char* utf8, std::initializer_list<AnsiString> args = {});
}  // namespace winapi::detail
