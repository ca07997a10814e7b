#pragma once
// Every text of the keyboard-display library that a person may read (errors, the simulated
// display's title), in one place. Code page 1252.
#include "platform/rtl/AnsiString.h"

namespace hostkeyboard::textos {

AnsiString ConfiguracaoInvalida(const AnsiString& setting);
AnsiString SerialSemCaminho(const AnsiString& setting);
AnsiString VelocidadeInvalida(const AnsiString& speed);
AnsiString PortaNaoAbre(const AnsiString& path, const AnsiString& cause);
AnsiString NaoETerminal(const AnsiString& path, const AnsiString& cause);
AnsiString PortaNaoConfigura(const AnsiString& path, const AnsiString& cause);
AnsiString TituloSimulador();

}  // namespace hostkeyboard::textos
