#include "apps/pos-host/PosHostOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/pos-host/ExitStatus.h"
#include "platform/rtl/TerminalText.h"

namespace poshost {

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    PosHostOptions o;
    CLI::App app{
        "pos-host: carrega o módulo de cotações, monta o pacote de tipos de recebimento, chama "
        "CriaOutrasMoedas e mostra o resultado e, depois de uma captura confirmada, a tabela de "
        "cotações gravada.\n"
        "Saída: 0 cotações gravadas, 1 não gravadas, 2 erro de uso ou falha ao iniciar (módulo que "
        "não "
        "carrega, pasta do programa que o código 1252 não representa), 3 script de teclas esgotado "
        "com "
        "a captura ainda esperando entrada, 70 conexão com o display X perdida.",
        "pos-host"};
    app.add_option("--packet", o.packetFile,
                   "arquivo do pacote: .json com uma lista de registros (nomes dos campos como "
                   "chaves, textos em UTF-8); qualquer outro arquivo vai como está. Um arquivo "
                   "comum de até 64 MiB. Padrão: a loja de exemplo embutida")
        ->check(CLI::ExistingFile);
    app.add_option("--module", o.moduleFile,
                   "o arquivo do módulo; padrão: libOutrasMoedas.so ao lado do executável");
    app.add_flag("--headless", o.headless,
                 "sem sistema de janelas (também o padrão quando nenhum display abre)");
    app.add_option("--display", o.display, "o display X a usar; padrão: $DISPLAY");
    app.add_option("--keys", o.keys,
                   "entrada do operador: caracteres como digitados, {Enter} {Esc} {BS} {Del} {Up}, "
                   "{click NOME} e {snap}");
    app.add_option("--snapshots", o.snapshotsDir,
                   "pasta onde {snap} grava as imagens (PNG e JSON) de cada janela visível, "
                   "numeradas em ordem, criada se não existir; padrão: a pasta corrente");
    app.add_option("--grace", o.graceSeconds,
                   "segundos de espera depois que o script acaba com a captura ainda esperando "
                   "entrada, antes de sair com 3")
        ->check(CLI::NonNegativeNumber)
        ->default_val(2.0);
    app.add_option("--device", o.device,
                   "teclado com visor: none | sim | serial:CAMINHO[,VELOCIDADE]; padrão: a "
                   "variável POS_TECLADO, senão none");
    app.add_flag("--trace", o.trace,
                 "cada chamada de Mensagem e das rotinas do visor como uma linha JSON na saída "
                 "de erros");
    app.add_option("--locale", o.locale,
                   "a localidade dos números e datas (ex.: pt_BR.UTF-8); padrão: a do ambiente, ou "
                   "C quando a do ambiente não está instalada");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help() << std::flush;
        if (!std::cout) {
            std::cerr << "pos-host: a ajuda não pôde ser escrita na saída padrão\n";
            return {std::nullopt, exUsage};
        }
        return {std::nullopt, exSaved};
    } catch (const CLI::ParseError& e) {
        std::cerr << "pos-host: " << TerminalText(e.what()) << "\n"
                  << "Use --help para ver as opções.\n";
        return {std::nullopt, exUsage};
    }
    return {std::move(o), exSaved};
}

}  // namespace poshost
