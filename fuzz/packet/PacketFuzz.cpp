// Any bytes given to the packet reader: it must answer with a table or an EDatabaseError, never
// crash, read past the end or allocate without bound. A table that it accepts must encode back
// to the same bytes, and a dataset must take it. The input is tried twice: as it is, and with
// its size and checksum made right, so that mutations reach the structure behind the checksum.
#include <zlib.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/db/DataPacket.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TClientDataSet.h"

namespace {

void tryDecode(const std::vector<std::uint8_t>& bytes) {
    db::PacketTable table;
    try {
        table = db::DataPacket::Decode(bytes.data(), bytes.size());
    } catch (const EDatabaseError&) {
        return;
    }
    if (db::DataPacket::Encode(table) != bytes) std::abort();  // accepted, so it must round-trip
    TClientDataSet ds(nullptr);
    ds.SetData(OleVariant(bytes));
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int i = 0; i < ds.FieldCount(); ++i) (void)ds.Fields(i).IsNull();
    }
    (void)ds.Data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    tryDecode(bytes);
    if (bytes.size() >= 14) {
        for (int i = 0; i < 4; ++i)
            bytes[6 + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(bytes.size() >> (8 * i));
        const uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size() - 4));
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(crc >> (8 * i));
        tryDecode(bytes);
    }
    return 0;
}
