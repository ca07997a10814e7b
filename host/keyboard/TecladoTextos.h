#pragma once
// Every text of the keyboard-display library that a person may read (errors, the simulated
// display's title), in one place: UTF-8 templates for FormatText (platform/rtl/SysUtils.h), which
// converts them to code page 1252 and puts its arguments, already 1252, in place of "%1", "%2".
// The causes come from strerror in the C locale (plain ASCII, valid 1252 as they are) or, on
// Windows, from the texts below and the system's own error text, already converted to 1252.

namespace hostkeyboard::textos {

inline constexpr const char* ConfiguracaoInvalida =
    "Configuração do teclado inválida: \"%1\" (use none, sim ou serial:CAMINHO[,VELOCIDADE])";
inline constexpr const char* SerialSemCaminho =
    "Configuração do teclado sem o caminho da porta serial: \"%1\"";
inline constexpr const char* VelocidadeInvalida =
    "Velocidade da porta serial do teclado não suportada: \"%1\" (1200, 2400, 4800, 9600, "
    "19200, 38400, 57600 ou 115200)";
inline constexpr const char* PortaNaoAbre = "Não foi possível abrir a porta do teclado \"%1\": %2";
inline constexpr const char* NaoETerminal =
    "A porta do teclado \"%1\" não é um terminal serial: %2";
inline constexpr const char* PortaNaoConfigura =
    "Não foi possível configurar a porta do teclado \"%1\": %2";
inline constexpr const char* EscritaFalhou = "a escrita falhou";
// Windows: the port's name, and the two causes an operator can act on by himself.
inline constexpr const char* PortaComInvalida =
    "Porta serial do teclado inválida: \"%1\" (use COM1 a COM256)";
inline constexpr const char* PortaInexistente = "a porta não existe neste computador";
inline constexpr const char* PortaOcupada = "a porta está em uso por outro programa";
inline constexpr const char* TituloSimulador = "Visor do teclado (simulado)";

// On standard error, in UTF-8 (for FormatUtf8): an error with no caller to hand it to. %1 is
// where it arose (OndeVisorSimulado, or the setting's name), %2 the error.
inline constexpr const char* ErroSemChamador = "hostkeyboard: %1: %2";
inline constexpr const char* OndeVisorSimulado = "visor simulado";
// On standard error, once, when a serial display stops taking bytes and is dropped: %1 the
// setting, %2 how long a write may stall.
inline constexpr const char* VisorDesligado =
    "hostkeyboard: %1: o visor não aceitou a escrita (falhou ou ficou parado por %2 ms) e foi "
    "desligado; a captura segue sem ele até o visor ser selecionado de novo";

}  // namespace hostkeyboard::textos
