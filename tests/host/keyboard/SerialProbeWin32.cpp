// The serial line on Windows as the wine test drives it (serial_wine_test.py holds the pty's
// Linux side), reporting every step on standard output, one line each. Two ways in:
//   hostkeyboard_serial_probe PORT SPEED
//     the port alone: opens PORT at SPEED and writes the bytes of each line of standard input,
//     given in hex
//     -> "aberta" | "erro: <message>"    then, per input line, "ok" | "falhou"
//   hostkeyboard_serial_probe --teclado SETTING
//     the library as the capture calls it: selects SETTING ("serial:COM3,9600"), then runs each
//     line of standard input, "xy ROW COLUMN" (ProcTeclGoToXY) or "str HEX" (ProcTeclDispStr)
//     -> "selecionado <TecladoSelecionado()>" | "erro: <message>"
//        then, per input line, "ok 1" | "ok 0" (what Teclado_OK says after the call)
// Standard output is flushed after every line: the test waits for each before it reads the pty.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/TPortaSerial.h"
#include "host/keyboard/Teclado.h"

namespace {

void diz(const std::string& linha) {
    std::fputs((linha + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void dizErro(const ETecladoError& e) {
    diz("erro: " + AnsiToUtf8(e.Message(), TextPolicy::Replace));
}

AnsiString deHex(const std::string& hex) {
    AnsiString bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

bool leLinha(std::string& linha) {
    if (!std::getline(std::cin, linha)) return false;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    return true;
}

int porta(const char* nome, int velocidade) {
    hostkeyboard::detail::TPortaSerial porta;
    try {
        porta.Abre(nome, velocidade);
    } catch (const ETecladoError& e) {
        dizErro(e);
        return 1;
    }
    diz("aberta");
    std::string linha;
    while (leLinha(linha)) diz(porta.Escreve(deHex(linha)) ? "ok" : "falhou");
    return 0;
}

int teclado(const char* setting) {
    try {
        SelecionaTeclado(setting);
    } catch (const ETecladoError& e) {
        dizErro(e);
        return 1;
    }
    diz("selecionado " + AnsiToUtf8(TecladoSelecionado(), TextPolicy::Replace));
    std::string linha;
    while (leLinha(linha)) {
        std::istringstream in(linha);
        std::string comando;
        in >> comando;
        if (comando == "xy") {
            int row = 0, column = 0;
            in >> row >> column;
            ProcTeclGoToXY(row, column);
        } else if (comando == "str") {
            std::string hex;
            in >> hex;
            ProcTeclDispStr(deHex(hex).c_str());
        } else {
            diz("comando desconhecido: " + linha);
            return 2;
        }
        diz(Teclado_OK() ? "ok 1" : "ok 0");
    }
    SelecionaTeclado("none");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs(
            "usage: hostkeyboard_serial_probe PORT SPEED | hostkeyboard_serial_probe --teclado "
            "SETTING\n",
            stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--teclado") == 0) return teclado(argv[2]);
    return porta(argv[1], std::atoi(argv[2]));
}
