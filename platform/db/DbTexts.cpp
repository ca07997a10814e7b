#include "platform/db/DbTexts.h"

#include <cstdio>
#include <cstring>

#include "platform/db/TFieldType.h"
#include "platform/rtl/EConvertError.h"

namespace db::texts {

namespace {
AnsiString quoted(const AnsiString& text) {
    return "'" + text + "'";
}
AnsiString num(long long n) {
    return std::to_string(n);
}
}  // namespace

AnsiString DataSetLead(const AnsiString& dataSetName) {
    return dataSetName.empty() ? AnsiString() : dataSetName + ": ";
}

AnsiString FieldNotFound(const AnsiString& field) {
    return "Campo "_ansi + quoted(field) + " não encontrado"_ansi;
}
AnsiString FieldIndexOutOfRange(int index, int count) {
    return "Índice de campo "_ansi + num(index) + " fora do intervalo (0 a "_ansi + num(count - 1) +
           ")";
}
AnsiString DuplicateField(const AnsiString& field) {
    return "Campo "_ansi + quoted(field) + " repetido"_ansi;
}
AnsiString BadFieldName(const AnsiString& field) {
    return "Nome de campo inválido: "_ansi + quoted(field);
}
AnsiString BadFieldSize(const AnsiString& field, int size) {
    return "Tamanho inválido para o campo "_ansi + quoted(field) + ": " + num(size);
}
AnsiString BadFieldType(const AnsiString& field) {
    return "Tipo inválido para o campo "_ansi + quoted(field);
}
AnsiString BadDisplayWidth(const AnsiString& field, int width) {
    return "Largura de exibição inválida para o campo "_ansi + quoted(field) + ": " + num(width);
}
AnsiString FieldNotLinked(const AnsiString& field) {
    return "O campo "_ansi + quoted(field) + " não pertence a nenhuma tabela"_ansi;
}
AnsiString DataSetOpen() {
    return "Operação não permitida com a tabela aberta"_ansi;
}
AnsiString DataSetClosed() {
    return "Operação não permitida com a tabela fechada"_ansi;
}
AnsiString NoFields() {
    return "A tabela não tem campos"_ansi;
}
AnsiString NothingToOpen() {
    return "Não há dados para abrir a tabela"_ansi;
}
AnsiString NotEditing(const AnsiString& field) {
    return "O campo "_ansi + quoted(field) + " só pode ser alterado em edição ou inserção"_ansi;
}
AnsiString NoCurrentRecord() {
    return "Não há registro corrente"_ansi;
}
AnsiString TextTooLong(const AnsiString& field, std::size_t length, int size) {
    return "O texto para o campo "_ansi + quoted(field) + " tem " +
           num(static_cast<long long>(length)) + " caracteres, mais que os "_ansi + num(size) +
           " do campo";
}
AnsiString TextNot1252(const AnsiString& field, unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return "O texto para o campo "_ansi + quoted(field) + " tem o byte " + hex +
           ", que não é caractere"_ansi;
}
AnsiString CannotRead(const AnsiString& field, const AnsiString& asType) {
    return "O campo "_ansi + quoted(field) + " não pode ser lido como "_ansi + asType;
}
AnsiString CannotWrite(const AnsiString& field, const AnsiString& asType) {
    return "O campo "_ansi + quoted(field) + " não pode receber "_ansi + asType;
}
AnsiString DateOutOfRange(const AnsiString& field) {
    return "Data fora do intervalo para o campo "_ansi + quoted(field);
}
AnsiString NotADate(const AnsiString& text) {
    return quoted(text) + " não é uma data válida"_ansi;
}
AnsiString NotABoolean(const AnsiString& text) {
    return quoted(text) + " não é um valor lógico válido"_ansi;
}
AnsiString IntegerOutOfRange(const AnsiString& field) {
    return "Valor fora do intervalo de inteiros para o campo "_ansi + quoted(field);
}

AnsiString IndexNotFound(const AnsiString& index) {
    return "Índice "_ansi + quoted(index) + " não encontrado"_ansi;
}
AnsiString DuplicateIndex(const AnsiString& index) {
    return "Índice "_ansi + quoted(index) + " repetido"_ansi;
}
AnsiString BadIndex(const AnsiString& index) {
    return "Definição de índice inválida: "_ansi + quoted(index);
}
AnsiString IndexFieldNotFound(const AnsiString& index, const AnsiString& field) {
    return "Índice "_ansi + quoted(index) + ": campo " + quoted(field) + " não encontrado"_ansi;
}

AnsiString PacketNotBytes() {
    return "O valor atribuído não é um pacote de dados"_ansi;
}
AnsiString PacketFieldMissing(const AnsiString& field, const AnsiString& expected) {
    return "Campo "_ansi + quoted(field) + " ausente no pacote de dados (esperado: "_ansi +
           expected + ")";
}
AnsiString PacketFieldMismatch(const AnsiString& field, const AnsiString& expected,
                               const AnsiString& found) {
    return "Campo "_ansi + quoted(field) + " do pacote de dados: esperado " + expected +
           ", encontrado " + found;
}
AnsiString KindName(int type, int size) {
    switch (type) {
        case ftString:
            return "texto de "_ansi + num(size) + " caracteres";
        case ftInteger:
            return "inteiro"_ansi;
        case ftFloat:
            return "número"_ansi;
        case ftDate:
            return "data"_ansi;
        case ftBoolean:
            return "lógico"_ansi;
        default:
            return "tipo "_ansi + num(type);
    }
}

AnsiString BadPacket(std::size_t offset, const AnsiString& what) {
    return "Pacote de dados inválido no byte "_ansi + num(static_cast<long long>(offset)) + ": " +
           what;
}
AnsiString PacketWrite(const AnsiString& what) {
    return "Pacote de dados não pode ser gerado: "_ansi + what;
}

AnsiString BadFilter(std::size_t position, const AnsiString& what) {
    return "Filtro inválido na posição "_ansi + num(static_cast<long long>(position)) + ": " + what;
}
AnsiString FilterFieldNotFound(std::size_t position, const AnsiString& field) {
    return BadFilter(position, "campo "_ansi + quoted(field) + " não encontrado"_ansi);
}

AnsiString CannotReadFile(const AnsiString& fileName, const AnsiString& reason) {
    return "Não foi possível ler o arquivo "_ansi + quoted(fileName) + ": " + reason;
}
AnsiString CannotWriteFile(const AnsiString& fileName, const AnsiString& reason) {
    return "Não foi possível gravar o arquivo "_ansi + quoted(fileName) + ": " + reason;
}
AnsiString FileTooLarge(const AnsiString& fileName, std::size_t limit) {
    return "Não foi possível ler o arquivo "_ansi + quoted(fileName) +
           ": arquivo grande demais (o limite é de "_ansi + std::to_string(limit >> 20) + " MiB)";
}
AnsiString FolderBusy(int seconds) {
    return "outra gravação na mesma pasta não terminou em "_ansi + std::to_string(seconds) +
           " segundos"_ansi;
}
AnsiString NotDurable(const AnsiString& fileName, const AnsiString& reason) {
    return "Aviso: o arquivo "_ansi + quoted(fileName) +
           " foi gravado, mas não foi possível confirmar que a gravação resiste a uma queda de energia: "_ansi +
           reason;
}
AnsiString OutOfMemory() {
    return "memória insuficiente para ler os dados"_ansi;
}
AnsiString PacketTooCostly(std::uint64_t records, std::uint64_t bytes, std::uint64_t costMiB) {
    return std::to_string(records) + " registros em "_ansi + std::to_string(bytes) +
           " bytes ocupariam "_ansi + std::to_string(costMiB) +
           " MiB de memória, mais do que um pacote desse tamanho justifica"_ansi;
}
AnsiString NotARegularFile(const AnsiString& fileName) {
    return "Não foi possível ler o arquivo "_ansi + quoted(fileName) +
           ": não é um arquivo comum"_ansi;
}
AnsiString InFile(const AnsiString& fileName, const AnsiString& message) {
    return "Arquivo "_ansi + quoted(fileName) + ": " + message;
}
AnsiString FormatNotSupported() {
    return "Formato de pacote não suportado"_ansi;
}

AnsiString SystemReason(int error) {
    const char* text = std::strerror(error);
    try {
        return Utf8ToAnsi(text);
    } catch (const EConvertError&) {
        return "erro "_ansi + num(error);
    }
}

}  // namespace db::texts
