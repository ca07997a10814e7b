// The serial line on Windows as the wine test drives it (serial_wine_test.py holds the pty's
// Linux side): opens PORT at SPEED and writes the bytes of each line of standard input, given in
// hex, reporting every step on standard output, one line each:
//   hostkeyboard_serial_probe PORT SPEED
//   -> "aberta" | "erro: <message>"    then, per input line, "ok" | "falhou"
// Standard output is flushed after every line: the test waits for each before it reads the pty.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/TPortaSerial.h"

namespace {

void diz(const std::string& linha) {
    std::fputs((linha + "\n").c_str(), stdout);
    std::fflush(stdout);
}

AnsiString deHex(const std::string& hex) {
    AnsiString bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: hostkeyboard_serial_probe PORT SPEED\n", stderr);
        return 2;
    }
    hostkeyboard::detail::TPortaSerial porta;
    try {
        porta.Abre(argv[1], std::atoi(argv[2]));
    } catch (const ETecladoError& e) {
        diz("erro: " + AnsiToUtf8(e.Message(), TextPolicy::Replace));
        return 1;
    }
    diz("aberta");
    std::string linha;
    while (std::getline(std::cin, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        diz(porta.Escreve(deHex(linha)) ? "ok" : "falhou");
    }
    return 0;
}
