#pragma once
// Encoding and decoding of the binary data packet. The byte layout is in DataPacket.cpp's
// opening comment and in docs/data-packet.md; keep the two in step.
//
// Decode trusts nothing: every length and count is checked against the bytes that remain before
// it is used, and any fault is an EDatabaseError saying what is wrong and at which byte offset.
//
// Memory is bounded by the bytes too: a record costs RecordMemory(fields) once read, however
// empty, so a packet whose records would together cost more than MemoryAllowance(its size) is
// refused before anything is allocated for them. Real tables stay far below it (the rate and
// payment-type tables cost 5 to 30 times their packet); a packet of nothing but empty records
// costs some 300 times its size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/db/PacketTable.h"

namespace db {

class DataPacket {
public:
    static constexpr std::uint8_t Magic[4] = {'C', 'D', 'S', 0x1A};
    static constexpr std::uint16_t Version = 1;
    static constexpr int MaxFields = 1024;
    // Header, one one-letter field without label, the record count and the checksum.
    static constexpr std::uint32_t MinSize = 12 + 9 + 4 + 4;

    // Writes a packet record by record, so that a table need not be copied to be encoded.
    // EDatabaseError when the table breaks a rule that Decode enforces (so that every packet
    // written can be read back): names, sizes, types, value kinds, texts longer than the field.
    class Writer {
    public:
        Writer(const std::vector<PacketField>& fields, std::size_t recordCount);
        void Add(const std::vector<FieldValue>& record);
        // EDatabaseError when fewer or more records were added than announced.
        std::vector<std::uint8_t> Finish();

    private:
        const std::vector<PacketField>& m_fields;
        std::size_t m_announced;
        std::size_t m_added = 0;
        std::vector<std::uint8_t> m_bytes;
    };

    static constexpr std::uint64_t MemoryFloor = std::uint64_t(128) << 20;
    static constexpr std::uint64_t MemoryPerByte = 64;
    static std::uint64_t RecordMemory(std::size_t fieldCount) noexcept;
    static std::uint64_t MemoryAllowance(std::size_t packetSize) noexcept;

    static std::vector<std::uint8_t> Encode(const PacketTable& table);
    static PacketTable Decode(const std::uint8_t* data, std::size_t size);

    // What Decode does with what it reads, for a reader that keeps the records its own way.
    class Sink {
    public:
        virtual ~Sink() = default;
        // The fields, once read, with the record count and the bytes the records take.
        virtual void Fields(const std::vector<PacketField>& fields, std::uint32_t recordCount,
                            std::size_t recordBytes) = 0;
        // Each record as it is read: the same vector each time, refilled, so that the records
        // never exist all at once as values.
        virtual void Record(std::vector<FieldValue>& record) = 0;
    };
    // Decode with the same checks in the same order, handing everything to the sink. A packet
    // that has a fault anywhere is an EDatabaseError, whatever the sink was given before it.
    static void Decode(const std::uint8_t* data, std::size_t size, Sink& sink);
};

}  // namespace db
