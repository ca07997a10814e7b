#pragma once
// Every text of the data-access library that an operator can read, in one place. Sources are
// UTF-8; each function gives the 1252 text.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/AnsiString.h"

namespace db::texts {

// "cdsMoedas: " or "" for a dataset without name; the lead-in of a dataset's errors.
AnsiString DataSetLead(const AnsiString& dataSetName);

AnsiString FieldNotFound(const AnsiString& field);
AnsiString FieldIndexOutOfRange(int index, int count);
AnsiString DuplicateField(const AnsiString& field);
AnsiString BadFieldName(const AnsiString& field);
AnsiString BadFieldSize(const AnsiString& field, int size);
AnsiString BadFieldType(const AnsiString& field);
AnsiString BadDisplayWidth(const AnsiString& field, int width);
AnsiString FieldNotLinked(const AnsiString& field);
AnsiString DataSetOpen();
AnsiString DataSetClosed();
AnsiString NoFields();
AnsiString NothingToOpen();
AnsiString NotEditing(const AnsiString& field);
AnsiString NoCurrentRecord();
AnsiString TextTooLong(const AnsiString& field, std::size_t length, int size);
AnsiString TextNot1252(const AnsiString& field, unsigned char byte);
AnsiString CannotRead(const AnsiString& field, const AnsiString& asType);
AnsiString CannotWrite(const AnsiString& field, const AnsiString& asType);
AnsiString DateOutOfRange(const AnsiString& field);
AnsiString NotADate(const AnsiString& text);
AnsiString NotABoolean(const AnsiString& text);
AnsiString IntegerOutOfRange(const AnsiString& field);

AnsiString IndexNotFound(const AnsiString& index);
AnsiString DuplicateIndex(const AnsiString& index);
AnsiString BadIndex(const AnsiString& index);
AnsiString IndexFieldNotFound(const AnsiString& index, const AnsiString& field);

AnsiString PacketNotBytes();
AnsiString PacketFieldMissing(const AnsiString& field, const AnsiString& expected);
AnsiString PacketFieldMismatch(const AnsiString& field, const AnsiString& expected,
                               const AnsiString& found);
// "texto de 3 caracteres", "número", ...: how a field's kind is named in the two above.
AnsiString KindName(int type, int size);

AnsiString BadPacket(std::size_t offset, const AnsiString& what);
AnsiString PacketWrite(const AnsiString& what);

AnsiString BadFilter(std::size_t position, const AnsiString& what);
AnsiString FilterFieldNotFound(std::size_t position, const AnsiString& field);

AnsiString CannotReadFile(const AnsiString& fileName, const AnsiString& reason);
AnsiString CannotWriteFile(const AnsiString& fileName, const AnsiString& reason);
AnsiString FileTooLarge(const AnsiString& fileName, std::size_t limit);
// Another save into the same folder held it for longer than `seconds`.
AnsiString FolderBusy(int seconds);
// The file holds the new contents; only the folder's flush failed.
AnsiString NotDurable(const AnsiString& fileName, const AnsiString& reason);
// A reader ran out of memory.
AnsiString OutOfMemory();
// A packet whose records would take far more memory than its bytes justify.
AnsiString PacketTooCostly(std::uint64_t records, std::uint64_t bytes, std::uint64_t costMiB);
AnsiString NotARegularFile(const AnsiString& fileName);
AnsiString InFile(const AnsiString& fileName, const AnsiString& message);
AnsiString FormatNotSupported();
// The system's reason for errno, in 1252 (the C library's text may be UTF-8).
AnsiString SystemReason(int error);

}  // namespace db::texts
