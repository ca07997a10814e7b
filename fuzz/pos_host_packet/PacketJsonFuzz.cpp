// pos-host's --packet JSON: any bytes either make a payment-type packet or an EUsageError with a
// message; nothing else may escape, and a packet made must read back through the data library.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/PacketFile.h"
#include "platform/db/TClientDataSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    try {
        const OleVariant packet = poshost::PacketFromJson(json, "fuzz.json");
        TClientDataSet table(nullptr);
        table.SetData(packet);
    } catch (const poshost::EUsageError& e) {
        if (e.Message().empty()) __builtin_trap();
    }
    return 0;
}
