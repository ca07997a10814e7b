#pragma once
// Every text of the OS-call layer that can reach an operator, in one place: UTF-8 templates for
// FormatText (platform/rtl/SysUtils.h), which converts them to code page 1252 and puts its
// arguments, already 1252, in place of "%1", "%2" ...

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
inline constexpr const char* CreateWindowFailed = "não foi possível criar a janela: %1";
inline constexpr const char* NoPrivateDesktop =
    "não foi possível pôr as janelas numa área de trabalho própria (antes da primeira janela): %1";
inline constexpr const char* SystemError = "%1 (erro %2 do Windows)";
}  // namespace winapi::texts
