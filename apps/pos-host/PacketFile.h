#pragma once
// The payment-type packet that pos-host hands to the module.
//
// A ".json" file (or the built-in sample) holds an array of payment-type records: field names as
// keys (without regard to case), texts as JSON strings in UTF-8, the float fields as numbers;
// an absent field or null stays empty. It is made into a packet through the data library with
// the 29-column payment-type layout, so a packet built here is exactly what the module expects.
// Any other file is passed byte for byte, so that broken packets can be tried on the module.
#include <cstdint>
#include <string>

#include "platform/rtl/OleVariant.h"

namespace poshost {

// The largest --packet file taken: 64 MiB, four times a JSON store of 100,000 payment types.
// Memory grows with it twice over (the bytes, then the packet), before the module reads it.
inline constexpr std::int64_t MaxPacketFileSize = std::int64_t{64} << 20;

// `where` names the source in messages (the file's name, "amostra"). EUsageError for malformed
// JSON, a record that is not an object, an unknown or repeated field, a value of the wrong kind,
// a text outside 1252 or longer than its field. The records are streamed into the packet as they
// are read: the document is never held as a tree.
OleVariant PacketFromJson(const std::string& json, const std::string& where);

// The packet of --packet FILE, by the rule above. EUsageError when the file cannot be read, is
// not a regular file (a FIFO, a device: checked before reading) or is larger than the limit.
OleVariant PacketFromFile(const std::string& fileName);

// The built-in sample store: three foreign currencies and the usual other payment types.
OleVariant SamplePacket();
const char* SampleStoreJson();

}  // namespace poshost
