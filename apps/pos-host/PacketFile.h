#pragma once
// The payment-type packet that pos-host hands to the module.
//
// A ".json" file (or the built-in sample) holds an array of payment-type records: field names as
// keys (without regard to case), texts as JSON strings in UTF-8, the float fields as numbers;
// an absent field or null stays empty. It is made into a packet through the data library with
// the 29-column payment-type layout, so a packet built here is exactly what the module expects.
// Any other file is passed byte for byte, so that broken packets can be tried on the module.
#include <string>

#include "platform/rtl/OleVariant.h"

namespace poshost {

// `where` names the source in messages (the file's name, "amostra"). EUsageError for malformed
// JSON, a record that is not an object, an unknown or repeated field, a value of the wrong kind,
// a text outside 1252 or longer than its field.
OleVariant PacketFromJson(const std::string& json, const std::string& where);

// The packet of --packet FILE, by the rule above. EUsageError when the file cannot be read.
OleVariant PacketFromFile(const std::string& fileName);

// The built-in sample store: three foreign currencies and the usual other payment types.
OleVariant SamplePacket();
const char* SampleStoreJson();

}  // namespace poshost
