/*
 * Gives pos-host the wording of its help, errors and results as inline constexpr pointers to
 * literals, so sources that include it share one definition. Callers fill %1, %2 and so on by
 * position from the list they hand to FormatUtf8, so a renumbered placeholder and the caller's
 * list must change together. Texts that begin with "pos-host:" are complete messages, to which the
 * shown callers add the line end. Others are fragments that fill a placeholder of another text, as
 * BadGrace does inside BadUsage.
 */
#pragma once
// Every text of pos-host that reaches a person, in one place, in UTF-8 (pos-host prints on a
// terminal): templates for FormatUtf8 (platform/rtl/SysUtils.h), whose arguments are UTF-8 too.

namespace poshost::texts {
// The command line's help, and its errors.
inline constexpr const char* AppHelp =
    "pos-host: carrega o módulo de cotações, monta o pacote de tipos de recebimento, chama "
    "CriaOutrasMoedas e mostra o resultado e, depois de uma captura confirmada, a tabela de "
    "cotações gravada.\n"
    "Saída: 0 cotações gravadas, 1 não gravadas, 2 erro de uso ou falha ao iniciar (módulo que "
    "não carrega, pasta do programa que o código 1252 não representa, display indicado que não "
    "abre), 3 script de teclas esgotado com a captura ainda esperando entrada, 70 conexão com o "
    "display X perdida antes de gravar (Linux).";
// Registered as it stands, without FormatUtf8: the 64 MiB is plain wording here and has to be
// edited by hand if the limit changes.
inline constexpr const char* PacketHelp =
    "arquivo do pacote: .json com uma lista de registros (nomes dos campos como chaves, textos em "
    "UTF-8); qualquer outro arquivo vai como está. Um arquivo comum de até 64 MiB. Padrão: a loja "
    "de exemplo embutida";
// ParseCommandLine fills %1 with ModuleFileName before registering the option, since the parser
// would print the placeholder as it is.
inline constexpr const char* ModuleHelp = "o arquivo do módulo; padrão: %1 ao lado do executável";
inline constexpr const char* HeadlessHelp =
    "sem sistema de janelas (também o padrão quando nenhum display é indicado)";
// $DISPLAY is literal text. A value of ":1" reaches UseWindowSystem as "x11::1"; an empty one
// gives plain "x11", provided DISPLAY is set and not empty.
inline constexpr const char* DisplayHelp = "o display X a usar (só no Linux); padrão: $DISPLAY";
// An empty --keys still counts as a script, one that has run out from the start; leaving the
// option out means no script at all.
inline constexpr const char* KeysHelp =
    "entrada do operador: caracteres como digitados, {Enter} {Esc} {BS} {Del} {Up}, {click NOME} "
    "e {snap}; {burst}...{end} entrega de uma vez o que houver entre eles, como um leitor que "
    "digita";
// The second {snap} names its first visible form snap-002-1-NAME, with .png and .json. The folder
// is made only if the script contains a {snap}.
inline constexpr const char* SnapshotsHelp =
    "pasta onde {snap} grava as imagens (PNG e JSON) de cada janela visível, numeradas em ordem, "
    "criada se não existir; exigida por {snap}";
// %1 is MaxGraceText, which also fills %2 of BadGrace; it must agree with MaxGraceSeconds, the
// number actually compared.
inline constexpr const char* GraceHelp =
    "segundos de espera depois que o script acaba com a captura ainda esperando entrada, antes de "
    "sair com 3 (de 0 a %1)";
// %1 is the argument as typed, not the parsed number, so "nan" is shown as "nan". With --grace
// 4000, BadUsage wraps "--grace: 4000 segundos fora do intervalo de 0 a 3600"; both ends of the
// range are accepted.
inline constexpr const char* BadGrace = "--grace: %1 segundos fora do intervalo de 0 a %2";
inline constexpr const char* DeviceHelp =
    "teclado com visor: none | sim | serial:CAMINHO[,VELOCIDADE] (no Windows "
    "serial:COMn[,VELOCIDADE]); "
    "padrão: a variável POS_TECLADO, senão none";
inline constexpr const char* TraceHelp =
    "cada chamada de Mensagem e das rotinas do visor como uma linha JSON na saída de erros";
inline constexpr const char* LocaleHelp =
    "a localidade dos números e datas (ex.: pt_BR.UTF-8; no Windows também pt-BR); padrão: a do "
    "ambiente (no Windows, a do usuário), ou C quando a do ambiente não está instalada";
// Goes to stderr with the reason from WriteStdout; the exit status stays that of a help request
// that succeeded.
inline constexpr const char* HelpNotWritten =
    "pos-host: a ajuda não pôde ser escrita na saída padrão: %1";
// Callers pass the argument through TerminalText, not the finished message, so the line break
// belonging to this template is left out of that conversion.
inline constexpr const char* BadUsage = "pos-host: %1\nUse --help para ver as opções.";

// The name the built-in packet goes by in its messages.
inline constexpr const char* SamplePacketName = "amostra";

// The fragments down to JsonAfterEnd carry no file name or position because they read as %4 here,
// after the colon.
inline constexpr const char* JsonSyntax = "%1: JSON inválido na linha %2, coluna %3: %4";
inline constexpr const char* JsonEndOfText = "o texto acaba antes do fim do documento";
// %1 is one of the two after it.
inline constexpr const char* JsonUnexpected = "%1 inesperado";
inline constexpr const char* JsonUnexpectedChar = "caractere '%1'";
// The 0x is part of the template, so the argument is the hexadecimal digits alone: "1F" reads
// "byte 0x1F inesperado" once placed in JsonUnexpected.
inline constexpr const char* JsonUnexpectedByte = "byte 0x%1";
inline constexpr const char* JsonExpectedItem = "esperava ',' ou ']' depois de um item da lista";
inline constexpr const char* JsonExpectedMember = "esperava ',' ou '}' depois de um campo";
inline constexpr const char* JsonExpectedKey = "esperava o nome de um campo entre aspas";
inline constexpr const char* JsonExpectedColon = "esperava ':' depois do nome do campo";
inline constexpr const char* JsonBadLiteral = "esperava true, false ou null";
inline constexpr const char* JsonBadNumber = "número mal formado";
inline constexpr const char* JsonNumberTooLarge = "número grande demais";
// The backslashes are doubled so that the person sees the escapes as they would type them in JSON;
// with single ones the compiler would translate them.
inline constexpr const char* JsonControlInText =
    "caractere de controle dentro de um texto (escreva \\n, \\t, \\u0000...)";
inline constexpr const char* JsonBadEscape = "escape desconhecido dentro de um texto";
inline constexpr const char* JsonBadUnicodeEscape = "\\u sem quatro dígitos hexadecimais";
// A single backslash would not compile here: C++ does not accept a surrogate such as D800 as a
// universal character name.
inline constexpr const char* JsonLoneSurrogate =
    "metade de um par UTF-16 (\\uD800 a \\uDFFF) sem a outra";
inline constexpr const char* JsonNotUtf8 = "texto que não é UTF-8";
inline constexpr const char* JsonAfterEnd = "mais conteúdo depois do fim do documento";
inline constexpr const char* JsonNotArray =
    "%1: o pacote deve ser uma lista de registros (um array JSON)";
inline constexpr const char* JsonNotObject = "%1: o registro %2 não é um objeto JSON";
// %4: every field the packet has, so that a misspelt name can be put right from the message.
inline constexpr const char* JsonUnknownField =
    "%1: registro %2: campo desconhecido \"%3\" (os campos do pacote: %4)";
inline constexpr const char* JsonRepeatedField = "%1: registro %2: campo \"%3\" repetido";
inline constexpr const char* JsonNotText = "%1: registro %2, campo %3: esperava um texto";
inline constexpr const char* JsonNotNumber = "%1: registro %2, campo %3: esperava um número";
// %5 and %6 are worded as characters, not UTF-8 bytes: "ação" has 4 characters but takes 6 bytes.
inline constexpr const char* JsonTooLong =
    "%1: registro %2, campo %3: \"%4\" tem %5 caracteres, o campo admite %6";
inline constexpr const char* JsonNotAnsi = "%1: registro %2, campo %3: %4";
inline constexpr const char* CannotRead = "%1: não foi possível ler o arquivo: %2";
inline constexpr const char* PacketNotAFile =
    "%1: não é um arquivo comum (um pipe, um dispositivo?); o pacote deve ser um arquivo";
inline constexpr const char* PacketTooBig =
    "%1: o arquivo tem %2 bytes; um pacote pode ter no máximo %3";

inline constexpr const char* NoDisplayNamed =
    "pos-host: nenhum display X indicado (DISPLAY não está definida e não há --display); "
    "executando sem janelas (headless)";
// %1 is the message of the last failed attempt. %2 is the patience in whole seconds by integer
// division: 2000 ms gives 2, but 1500 ms would read 1.
inline constexpr const char* DisplayDidNotOpen =
    "pos-host: %1; tentado por %2 s. Sem o display a captura não seria vista: use --headless "
    "para uma execução sem janelas";
inline constexpr const char* NoDisplayChoice =
    "pos-host: --display: no Windows as janelas são as do próprio sistema; não há display a "
    "escolher";
inline constexpr const char* BadLocale = "pos-host: --locale: %1";
inline constexpr const char* LocaleFallback = "pos-host: ambiente: %1; usando a localidade C";
inline constexpr const char* ProgramFolderNot1252 =
    "pos-host: a pasta do programa \"%1\" tem caracteres que o código 1252 não representa, e o "
    "módulo grava as cotações ali; instale o programa numa pasta de outro nome";
inline constexpr const char* PathNot1252 =
    "pos-host: %1: \"%2\" tem caracteres que o código 1252 não representa";
inline constexpr const char* BadDevice = "pos-host: --device: %1";
inline constexpr const char* BadPacket = "pos-host: --packet: %1";
inline constexpr const char* BadKeys = "pos-host: --keys: %1";
inline constexpr const char* BadSnapshots =
    "pos-host: --snapshots: a pasta \"%1\" não pôde ser criada: %2";
// Fills %2 of BadSnapshots when the path is not a folder and neither file system call gave an
// error code to explain it.
inline constexpr const char* NotAFolder = "não é uma pasta";
inline constexpr const char* SnapWithoutFolder =
    "pos-host: --keys: {snap} precisa de --snapshots PASTA, onde as imagens serão gravadas";
inline constexpr const char* BadWindowSystem = "pos-host: sistema de janelas: %1";
inline constexpr const char* ModuleLoad = "pos-host: não foi possível carregar o módulo %1: %2";
inline constexpr const char* ModuleLoadNamed = "pos-host: %1";
inline constexpr const char* ModuleExport = "pos-host: o módulo %1 não exporta %2";
// ScriptGuard keeps only the pointer and formats the text on its own thread after the grace
// period, so a template given to RanOut must outlive that wait, as a literal does. %1 was already
// formatted on the UI thread.
inline constexpr const char* ScriptRanOut =
    "pos-host: o script de teclas acabou e a captura ainda espera entrada; encerrando após %1 s";
// StartInput picks this one over ScriptRanOut when the run is headless and has no script; the
// grace period and the exit status are the same.
inline constexpr const char* NoInputHeadless =
    "pos-host: sem janelas e sem --keys ninguém pode digitar, e a captura espera entrada; "
    "encerrando após %1 s (use --keys para um script)";
// Written to stderr before ShowException is called, so a scripted run has the line even while the
// error window is still open.
inline constexpr const char* UnhandledError = "pos-host: erro: %1";
// Has no placeholder, so it can be written without FormatUtf8 having to build a string when memory
// is short.
inline constexpr const char* OutOfMemory =
    "pos-host: erro: memória esgotada; nenhuma cotação gravada";
inline constexpr const char* StdoutFailed =
    "pos-host: o resultado não pôde ser escrito na saída padrão: %1";
// Counterpart of status 70 in AppHelp, which covers only a connection lost before the rates were
// saved.
inline constexpr const char* DisplayLostAfterSave =
    "pos-host: a conexão com o display X foi perdida depois que as cotações foram gravadas; "
    "elas estão gravadas";
// Reported per form: a picture that fails does not stop the remaining forms or the run.
inline constexpr const char* SnapshotError = "pos-host: {snap}: %1";

inline constexpr const char* OutcomeSaved =
    "Resultado: CriaOutrasMoedas retornou true; cotações gravadas em %1";
// %1 is one of the Ending... texts after it.
inline constexpr const char* OutcomeNotSaved =
    "Resultado: CriaOutrasMoedas retornou false; nenhuma cotação gravada: %1";
// The Ending texts start in lower case and have no full stop because they finish the
// OutcomeNotSaved sentence after its colon.
inline constexpr const char* EndingDeclined = "a confirmação foi recusada";
inline constexpr const char* EndingCancelled = "a captura foi cancelada";
inline constexpr const char* EndingNoCurrency = "o pacote não tem moeda estrangeira";
inline constexpr const char* EndingError = "um erro foi mostrado";
// Names the three endings that cannot be told apart without InputStep; a displayed error is not
// among them.
inline constexpr const char* EndingUnknown =
    "recusada, cancelada ou sem moeda estrangeira (o módulo não exporta InputStep)";
inline constexpr const char* RateFileMissing =
    "pos-host: o arquivo de cotações %1 não pôde ser lido: %2";
}  // namespace poshost::texts
