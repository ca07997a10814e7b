#pragma once
// Every text of the UI library that can reach an operator, in one place: UTF-8 templates for
// FormatText (platform/rtl/SysUtils.h), which converts them to code page 1252 and puts its
// arguments, already 1252, in place of "%1", "%2" ...
#include <initializer_list>

#include "platform/rtl/AnsiString.h"

namespace vcl::texts {
inline constexpr const char* ShowModalVisible =
    "não é possível exibir de forma modal uma janela já visível";
inline constexpr const char* ReleaseWithoutOwner =
    "o formulário %1 não tem dono: quem o criou é quem o libera";
inline constexpr const char* CannotFocus = "o controle %1 não pode receber o foco";
inline constexpr const char* NoParentForm = "o controle %1 não está em um formulário";
inline constexpr const char* BadPng = "a imagem %1 não é um PNG válido";
inline constexpr const char* PngWrite = "não foi possível gravar a imagem em %1";
inline constexpr const char* JsonWrite = "não foi possível gravar a descrição em %1";
inline constexpr const char* NoLayout = "o formulário %1 não tem layout (recurso LAYOUT %2)";
inline constexpr const char* LayoutInForm = "layout do formulário %1: %2";
inline constexpr const char* UnknownWindowSystem =
    "sistema de janelas desconhecido: %1 (use headless, x11 ou x11:DISPLAY)";
inline constexpr const char* ImageProperty = "%1: a imagem deve ser dada pelo nome do recurso PNG";
inline constexpr const char* ErrorTitle = "Erro";
inline constexpr const char* UnknownError = "erro desconhecido";
inline constexpr const char* Ok = "OK";
inline constexpr const char* ScriptUnknown = "comando desconhecido {%1} na posição %2 do roteiro";
inline constexpr const char* ScriptUnclosed = "chave sem fechamento na posição %1 do roteiro";
inline constexpr const char* ScriptNotAnsi =
    "caractere fora do código 1252 na posição %1 do roteiro";
inline constexpr const char* ScriptNoTarget =
    "{click} sem nome de controle na posição %1 do roteiro";
inline constexpr const char* ScriptBurstOpen = "rajada aberta na posição %1 do roteiro sem {end}";
inline constexpr const char* ScriptBurstMisplaced =
    "{%1} na posição %2 do roteiro: fora de lugar (uma rajada não se aninha nem tira fotos)";
inline constexpr const char* ScriptNoControl = "roteiro: não há controle %1 no formulário ativo";
// Windows: a face shipped beside the library that the system would not add (the text is then
// drawn in another face: a line on stderr says which and why).
inline constexpr const char* FaceNotAdded =
    "a fonte %1 não pôde ser adicionada: %2; o texto em %3 sai na fonte que o sistema escolher";
inline constexpr const char* FaceNotAFont = "o arquivo não é uma fonte que o sistema aceite";
}  // namespace vcl::texts

namespace vcl::detail {
// Makes sure a window system is set: the one chosen by UseWindowSystem, or x11 when $DISPLAY
// opens, else headless.
void EnsureWindowSystem();
}  // namespace vcl::detail
