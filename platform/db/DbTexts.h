#pragma once
// Every text of the data-access library that an operator can read, in one place. They are written
// in UTF-8 here as templates for FormatText (platform/rtl/SysUtils.h), which converts them to code
// page 1252 and puts its arguments, already 1252, in place of "%1", "%2" ...
//
// Many of them are the detail after a lead-in ("Pacote de dados inválido no byte 12: ...",
// "Filtro inválido na posição 3: ..."), so they start in lower case.
#include "platform/rtl/AnsiString.h"

namespace db::texts {
inline constexpr const char* DataSetLead = "%1: ";

inline constexpr const char* FieldNotFound = "Campo '%1' não encontrado";
inline constexpr const char* FieldIndexOutOfRange = "Índice de campo %1 fora do intervalo (0 a %2)";
inline constexpr const char* DuplicateField = "Campo '%1' repetido";
inline constexpr const char* BadFieldName = "Nome de campo inválido: '%1'";
inline constexpr const char* BadFieldSize = "Tamanho inválido para o campo '%1': %2";
inline constexpr const char* BadFieldType = "Tipo inválido para o campo '%1'";
inline constexpr const char* BadDisplayWidth = "Largura de exibição inválida para o campo '%1': %2";
inline constexpr const char* FieldNotLinked = "O campo '%1' não pertence a nenhuma tabela";
inline constexpr const char* DataSetOpen = "Operação não permitida com a tabela aberta";
inline constexpr const char* DataSetClosed = "Operação não permitida com a tabela fechada";
inline constexpr const char* NoFields = "A tabela não tem campos";
inline constexpr const char* NothingToOpen = "Não há dados para abrir a tabela";
inline constexpr const char* NotEditing = "O campo '%1' só pode ser alterado em edição ou inserção";
inline constexpr const char* NoCurrentRecord = "Não há registro corrente";
inline constexpr const char* TextTooLong =
    "O texto para o campo '%1' tem %2 caracteres, mais que os %3 do campo";
// %2 is the byte in two hexadecimal digits.
inline constexpr const char* TextNot1252 =
    "O texto para o campo '%1' tem o byte 0x%2, que não é caractere";
// %2 is one of the kind names below.
inline constexpr const char* CannotRead = "O campo '%1' não pode ser lido como %2";
inline constexpr const char* CannotWrite = "O campo '%1' não pode receber %2";
inline constexpr const char* DateOutOfRange = "Data fora do intervalo para o campo '%1'";
inline constexpr const char* NotADate = "'%1' não é uma data válida";
inline constexpr const char* NotABoolean = "'%1' não é um valor lógico válido";
inline constexpr const char* IntegerOutOfRange =
    "Valor fora do intervalo de inteiros para o campo '%1'";

// How a kind of value is named in the texts above and in the packet's and filter's texts.
inline constexpr const char* KindText = "texto";
inline constexpr const char* KindSizedText = "texto de %1 caracteres";
inline constexpr const char* KindInteger = "inteiro";
inline constexpr const char* KindNumber = "número";
inline constexpr const char* KindDate = "data";
inline constexpr const char* KindBoolean = "lógico";
inline constexpr const char* KindOther = "tipo %1";

inline constexpr const char* IndexNotFound = "Índice '%1' não encontrado";
inline constexpr const char* DuplicateIndex = "Índice '%1' repetido";
inline constexpr const char* BadIndex = "Definição de índice inválida: '%1'";
inline constexpr const char* IndexFieldNotFound = "Índice '%1': campo '%2' não encontrado";

inline constexpr const char* PacketNotBytes = "O valor atribuído não é um pacote de dados";
inline constexpr const char* PacketFieldMissing =
    "Campo '%1' ausente no pacote de dados (esperado: %2)";
inline constexpr const char* PacketFieldMismatch =
    "Campo '%1' do pacote de dados: esperado %2, encontrado %3";

// A packet that cannot be read: %1 is the byte offset, %2 one of the Packet... texts below.
inline constexpr const char* BadPacket = "Pacote de dados inválido no byte %1: %2";
// %1 is one of the Part... texts below.
inline constexpr const char* PacketTruncated = "truncado: %1 precisa de %2 bytes, restam %3";
inline constexpr const char* PacketBadMagic = "identificador inválido: não é um pacote de dados";
inline constexpr const char* PacketBadVersion = "versão %1 não suportada (esperada %2)";
inline constexpr const char* PacketBadSize = "tamanho de pacote impossível: %1";
inline constexpr const char* PacketShort = "truncado: o pacote declara %1 bytes e tem %2";
inline constexpr const char* PacketTrailing = "%1 bytes a mais depois do fim do pacote";
// %1 and %2 are eight hexadecimal digits.
inline constexpr const char* PacketBadChecksum =
    "soma de verificação 0x%1 não confere (calculada 0x%2)";
inline constexpr const char* PacketBadFieldCount = "número de campos impossível: %1";
inline constexpr const char* PacketBadNameLength = "tamanho de nome de campo impossível: %1";
inline constexpr const char* PacketBadFieldName = "nome de campo inválido: '%1'";
inline constexpr const char* PacketDuplicateField = "campo '%1' repetido";
inline constexpr const char* PacketUnknownType = "tipo de campo desconhecido %1 no campo '%2'";
inline constexpr const char* PacketUnknownTypeAlone = "tipo de campo desconhecido";
// %3 is the type's name (string, integer ...).
inline constexpr const char* PacketBadFieldSize = "tamanho %1 impossível para o campo '%2' (%3)";
inline constexpr const char* PacketLabelNot1252 =
    "rótulo do campo '%1' com byte indefinido em 1252: %2";
inline constexpr const char* PacketUnknownFlags = "atributos desconhecidos %1 no campo '%2'";
inline constexpr const char* PacketBadRecordCount =
    "número de registros impossível: %1 para %2 bytes restantes";
inline constexpr const char* PacketTooCostly =
    "%1 registros em %2 bytes ocupariam %3 MiB de memória, mais do que um pacote desse tamanho "
    "justifica";
inline constexpr const char* PacketBadBitmap = "mapa de campos vazios marca campos que não existem";
inline constexpr const char* PacketBadTextLength =
    "texto de %1 caracteres no campo '%2' de tamanho %3";
inline constexpr const char* PacketTextNot1252 =
    "texto do campo '%1' com byte indefinido em 1252: %2";
inline constexpr const char* PacketBadDate = "data impossível %1 no campo '%2'";
inline constexpr const char* PacketBadBoolean = "valor lógico impossível %1 no campo '%2'";
inline constexpr const char* PacketTrailingRecords = "%1 bytes a mais depois dos registros";

// The parts of a packet, as PacketTruncated names them.
inline constexpr const char* PartMagic = "o identificador";
inline constexpr const char* PartVersion = "a versão";
inline constexpr const char* PartPacketSize = "o tamanho do pacote";
inline constexpr const char* PartHeader = "o cabeçalho";
inline constexpr const char* PartFieldCount = "o número de campos";
inline constexpr const char* PartNameLength = "o tamanho do nome de campo";
inline constexpr const char* PartName = "o nome de campo";
inline constexpr const char* PartType = "o tipo de campo";
inline constexpr const char* PartSize = "o tamanho de campo";
inline constexpr const char* PartLabelLength = "o tamanho do rótulo";
inline constexpr const char* PartLabel = "o rótulo";
inline constexpr const char* PartFlags = "os atributos de campo";
inline constexpr const char* PartDisplayWidth = "a largura de exibição";
inline constexpr const char* PartRecordCount = "o número de registros";
inline constexpr const char* PartBitmap = "o mapa de campos vazios";
inline constexpr const char* PartTextLength = "o tamanho do texto";
inline constexpr const char* PartText = "o texto";
inline constexpr const char* PartInteger = "o inteiro";
inline constexpr const char* PartNumber = "o número";
inline constexpr const char* PartDate = "a data";
inline constexpr const char* PartBoolean = "o valor lógico";

// A packet that cannot be made: %1 is one of the texts after it, or one of the field's texts
// above (TextTooLong, TextNot1252, DateOutOfRange).
inline constexpr const char* PacketWrite = "Pacote de dados não pode ser gerado: %1";
inline constexpr const char* WriteBadType = "tipo inválido no campo '%1'";
inline constexpr const char* WriteBadSize = "tamanho %1 impossível para o campo '%2'";
inline constexpr const char* WriteBadLabel = "rótulo inválido no campo '%1'";
inline constexpr const char* WriteBadDisplayWidth = "largura de exibição inválida no campo '%1'";
inline constexpr const char* WriteTooManyRecords = "registros demais: %1";
inline constexpr const char* WriteExtraRecord = "registros a mais que os %1 anunciados";
inline constexpr const char* WriteRecordWidth = "registro com %1 valores para %2 campos";
inline constexpr const char* WriteWrongKind = "valor de outro tipo no campo '%1'";
inline constexpr const char* WriteRecordCount = "%1 registros para os %2 anunciados";
inline constexpr const char* WriteTooBig = "pacote de %1 bytes grande demais";

// A bad filter: %1 is the 1-based position, %2 one of the Filter... texts below.
inline constexpr const char* BadFilter = "Filtro inválido na posição %1: %2";
inline constexpr const char* FilterFieldNotFound = "campo '%1' não encontrado";
inline constexpr const char* FilterEmpty = "expressão vazia";
inline constexpr const char* FilterTooDeep = "expressão aninhada demais";
inline constexpr const char* FilterTooLong = "expressão longa demais";
inline constexpr const char* FilterUnclosedText = "texto sem a aspa final";
inline constexpr const char* FilterUnexpectedChar = "caractere inesperado \"%1\"";
inline constexpr const char* FilterBadNumber = "número inválido \"%1\"";
// %1 is one of the kind names above.
inline constexpr const char* FilterNotCondition =
    "esperada uma condição, encontrado um valor de tipo %1";
inline constexpr const char* FilterCannotCompare = "não é possível comparar %1 com %2";
inline constexpr const char* FilterIsNullNotField = "IS NULL só se aplica a um campo";
// %1 is one of the three ways of showing what was found, after them.
inline constexpr const char* FilterExpectedEnd = "esperado o fim da expressão, encontrado %1";
inline constexpr const char* FilterExpectedNull = "esperado NULL, encontrado %1";
inline constexpr const char* FilterExpectedParen = "esperado \")\", encontrado %1";
inline constexpr const char* FilterExpectedOperand = "esperado um operando, encontrado %1";
inline constexpr const char* FilterFoundEnd = "o fim da expressão";
inline constexpr const char* FilterFoundText = "'%1'";
inline constexpr const char* FilterFoundToken = "\"%1\"";

inline constexpr const char* CannotReadFile = "Não foi possível ler o arquivo '%1': %2";
inline constexpr const char* CannotWriteFile = "Não foi possível gravar o arquivo '%1': %2";
inline constexpr const char* BadFileName = "nome de arquivo inválido";
// %2 is the limit in MiB.
inline constexpr const char* FileTooLarge =
    "Não foi possível ler o arquivo '%1': arquivo grande demais (o limite é de %2 MiB)";
// A FIFO, a device, a socket or a folder where a file is read or replaced: the reason after
// CannotReadFile or CannotWriteFile.
inline constexpr const char* NotARegularFile = "não é um arquivo comum";
// Another save into the same folder held it for longer than %1 seconds.
inline constexpr const char* FolderBusy =
    "outra gravação na mesma pasta não terminou em %1 segundos";
// The file holds the new contents; only the folder's flush failed.
inline constexpr const char* NotDurable =
    "Aviso: o arquivo '%1' foi gravado, mas não foi possível confirmar que a gravação resiste a "
    "uma queda de energia: %2";
// A reader ran out of memory.
inline constexpr const char* OutOfMemory = "memória insuficiente para ler os dados";
inline constexpr const char* InFile = "Arquivo '%1': %2";
inline constexpr const char* FormatNotSupported = "Formato de pacote não suportado";
// The system's reason for an error number that has no text of its own in 1252.
inline constexpr const char* SystemError = "erro %1";
}  // namespace db::texts

namespace db::detail {
// "cdsMoedas: ", or "" for a dataset without name: the lead-in of a dataset's errors.
AnsiString DataSetLead(const AnsiString& dataSetName);
// "texto de 3 caracteres", "número", ...: a field's kind as PacketFieldMissing and
// PacketFieldMismatch name it.
AnsiString KindName(int type, int size);
// The system's reason for errno, in 1252 (the C library's text may be UTF-8).
AnsiString SystemReason(int error);
}  // namespace db::detail
