#pragma once
// Every text of the X11 window system that can reach an operator, in UTF-8; errors fill them with
// FormatText, the stderr report prints them as they are.
namespace x11::texts {
inline constexpr const char* CannotOpenDisplay =
    "não foi possível abrir o display X \"%1\" (confira a variável DISPLAY e se o servidor X está "
    "no ar)";
inline constexpr const char* NoDisplayName = "(nenhum: DISPLAY não está definida)";
inline constexpr const char* CannotCreateWindow = "não foi possível criar a janela X de %1 x %2";
// printf format: the display's name.
inline constexpr const char* ConnectionLost =
    "conexão com o servidor X do display \"%s\" perdida; o programa termina\n";
}  // namespace x11::texts
