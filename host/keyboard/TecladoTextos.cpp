/*
 * Builds the Portuguese messages for keyboard-display errors and the simulated window's title by
 * joining fixed text with the caller's setting, path, speed or cause. Pieces with accented letters
 * carry the _ansi suffix, while a bare closing quote needs none because ASCII bytes are the same
 * in code page 1252.
 */
#include "host/keyboard/TecladoTextos.h"

namespace hostkeyboard::textos {

// Causes come from strerror in the C locale: plain ASCII, valid 1252 as they are.

AnsiString ConfiguracaoInvalida(const AnsiString& setting) {
    return "Configuração do teclado inválida: \""_ansi + setting +
           "\" (use none, sim ou serial:CAMINHO[,VELOCIDADE])"_ansi;
}

AnsiString SerialSemCaminho(const AnsiString& setting) {
    return "Configuração do teclado sem o caminho da porta serial: \""_ansi + setting + "\"";
}

// The speeds listed here are plain text, so they must be kept in step by hand with those the
// serial port accepts.
AnsiString VelocidadeInvalida(const AnsiString& speed) {
    return "Velocidade da porta serial do teclado não suportada: \""_ansi + speed +
           "\" (1200, 2400, 4800, 9600, 19200, 38400, 57600 ou 115200)"_ansi;
}

AnsiString PortaNaoAbre(const AnsiString& path, const AnsiString& cause) {
    return "Não foi possível abrir a porta do teclado \""_ansi + path + "\": " + cause;
}

AnsiString NaoETerminal(const AnsiString& path, const AnsiString& cause) {
    return "A porta do teclado \""_ansi + path + "\" não é um terminal serial: "_ansi + cause;
}

AnsiString PortaNaoConfigura(const AnsiString& path, const AnsiString& cause) {
    return "Não foi possível configurar a porta do teclado \""_ansi + path + "\": " + cause;
}

AnsiString TituloSimulador() {
    return "Visor do teclado (simulado)"_ansi;
}

}  // namespace hostkeyboard::textos
