// The binary data packet: a table's fields and records, as Data() hands it over, as the host
// passes it to the module and as the files hold it. Little-endian throughout; texts are bytes of
// code page 1252. docs/data-packet.md says the same in prose; keep the two in step.
//
//   Offset  Size  Content
//   ------  ----  -------------------------------------------------------------------------
//   0       4     magic: 43 44 53 1A ("CDS" and 0x1A)
//   4       2     version: 1
//   6       4     packet size S in bytes, this header and the checksum included
//   10      2     field count F, 1..1024
//   12      ...   F field descriptors, each:
//                   +0      1  name length N, 1..64
//                   +1      N  name: no control character, no ';', no blank at either end
//                   +1+N    1  type: 1 text, 2 integer, 3 float, 4 date, 5 boolean
//                   +2+N    2  size: characters of a text, 1..8192; 0 for every other type
//                   +4+N    1  display label length L, 0..255
//                   +5+N    L  display label
//                   +5+N+L  1  flags: bit 0 visible; the other bits are 0
//                   +6+N+L  2  display width, 0..65535 (0: the field's default)
//   D       4     record count R
//   D+4     ...   R records, each:
//                   ceil(F/8) bytes of null bitmap: bit (i mod 8) of byte (i div 8) set when
//                   field i is empty; the bits past the last field are 0
//                   then, for each field that is not empty, in field order, its value:
//                     text     2 bytes length 1..size, then the bytes
//                     integer  8 bytes, two's complement
//                     float    8 bytes, IEEE 754 binary64
//                     date     4 bytes, signed day number since 1899-12-30, -693593..2958465
//                     boolean  1 byte, 0 or 1
//   S-4     4     CRC-32 (zlib's crc32) of bytes 0..S-5
//
// The empty text is an empty field: a text value has at least one byte. A reader accepts
// nothing else: any other byte, length or count is an error naming its offset. Checked in
// this order: magic, version, size (so that a cut packet says so), checksum, then the
// structure from the front.
#include "platform/db/DataPacket.h"

#include <zlib.h>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldRules.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

namespace db {

namespace {

// Takes counts and raw bytes of an unsigned type. A day number goes through std::to_string
// instead, because a negative one would turn into a huge value here.
AnsiString num(std::uint64_t n) {
    return std::to_string(n);
}

// Chains zlib's crc32 from its initial value, so the pieces give the same result as one call over
// the whole buffer. No bytes at all give 0.
std::uint32_t crcOf(const std::uint8_t* data, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a uInt length: feed very large buffers in pieces.
    while (size > 0) {
        // A piece is at most 1 GiB, which fits a 32-bit uInt: a buffer of 2.5 GiB goes in as 1, 1
        // and 0.5 GiB.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, data, piece);
        data += piece;
        size -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

// --- reading

class Reader {
public:
    // Borrows the bytes, so they must outlive the reader. limit is the offset just past the last
    // readable byte, and m_pos never passes it, because the reading methods call Need before they
    // move.
    Reader(const std::uint8_t* data, std::size_t limit) : m_data(data), m_limit(limit) {}

    std::size_t Pos() const noexcept { return m_pos; }
    // Cannot wrap below zero, as m_pos stays at or below m_limit.
    std::size_t Remaining() const noexcept { return m_limit - m_pos; }

    // Offsets count from the packet's first byte, since both readers in Decode start there. It
    // throws, so callers carry on without testing a result.
    [[noreturn]] void Fail(std::size_t offset, const AnsiString& what) const {
        throw EDatabaseError(FormatText(texts::BadPacket, {num(offset), what}));
    }
    // Compares with what is left instead of adding count to m_pos, so a huge count cannot
    // overflow. The error names the offset where the missing part begins.
    void Need(std::size_t count, const char* what) const {
        if (Remaining() < count) {
            Fail(m_pos, FormatText(texts::PacketTruncated,
                                   {FormatText(what), num(count), num(Remaining())}));
        }
    }
    std::uint8_t U8(const char* what) {
        Need(1, what);
        return m_data[m_pos++];
    }
    std::uint16_t U16(const char* what) {
        Need(2, what);
        const auto v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    std::uint32_t U32(const char* what) {
        Need(4, what);
        std::uint32_t v = 0;
        // Goes from the highest byte down, so the result does not depend on the machine's byte
        // order: 01 02 00 00 gives 513.
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
        m_pos += 4;
        return v;
    }
    std::uint64_t U64(const char* what) {
        Need(8, what);
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
        m_pos += 8;
        return v;
    }
    AnsiString Text(std::size_t length, const char* what) {
        Need(length, what);
        AnsiString text(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return text;
    }
    // Returns a pointer into the packet itself, not a copy as Text does. It stays valid only as
    // long as the caller's buffer.
    const std::uint8_t* Bytes(std::size_t length, const char* what) {
        Need(length, what);
        const std::uint8_t* p = m_data + m_pos;
        m_pos += length;
        return p;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_limit;
    std::size_t m_pos = 0;
};

// Reads one descriptor in layout order and throws at the first part that breaks a rule. Offsets
// are noted before a part is read, so that the error points at its start and not past it. earlier
// holds the fields already accepted, for the duplicate check.
PacketField readDescriptor(Reader& in, const std::vector<PacketField>& earlier) {
    PacketField field;
    const std::size_t nameAt = in.Pos();
    const std::uint8_t nameLength = in.U8(texts::PartNameLength);
    if (nameLength == 0 || nameLength > rules::MaxNameLength) {
        in.Fail(nameAt, FormatText(texts::PacketBadNameLength, {num(nameLength)}));
    }
    field.name = in.Text(nameLength, texts::PartName);
    // nameAt is the length byte, so the name itself starts one further on.
    if (!rules::ValidName(field.name))
        in.Fail(nameAt + 1, FormatText(texts::PacketBadFieldName, {QuotedSlice(field.name)}));
    for (const PacketField& other : earlier) {
        if (rules::EqualNames(other.name, field.name))
            in.Fail(nameAt + 1, FormatText(texts::PacketDuplicateField, {QuotedSlice(field.name)}));
    }
    const std::size_t typeAt = in.Pos();
    const std::uint8_t type = in.U8(texts::PartType);
    // The raw byte is checked before it is cast, so no field leaves here with a type that
    // readValue's switch does not know.
    if (!rules::ValidType(type)) {
        in.Fail(typeAt, FormatText(texts::PacketUnknownType, {num(type), field.name}));
    }
    field.type = static_cast<TFieldType>(type);
    const std::size_t sizeAt = in.Pos();
    const std::uint16_t size = in.U16(texts::PartSize);
    // Needs the type read just above, because the sizes allowed depend on it.
    if (!rules::ValidSize(field.type, size)) {
        in.Fail(sizeAt, FormatText(texts::PacketBadFieldSize,
                                   {num(size), field.name, FieldTypeName(field.type)}));
    }
    field.size = size;
    const std::uint8_t labelLength = in.U8(texts::PartLabelLength);
    const std::size_t labelAt = in.Pos();
    field.displayLabel = in.Text(labelLength, texts::PartLabel);
    if (auto bad = rules::Undefined1252(field.displayLabel)) {
        in.Fail(labelAt, FormatText(texts::PacketLabelNot1252, {field.name, num(*bad)}));
    }
    const std::size_t flagsAt = in.Pos();
    const std::uint8_t flags = in.U8(texts::PartFlags);
    // Clears bit 0 and refuses whatever is left: flags of 3 leave 2 and fail, 0 and 1 pass.
    if ((flags & ~1u) != 0)
        in.Fail(flagsAt, FormatText(texts::PacketUnknownFlags, {num(flags), field.name}));
    field.visible = (flags & 1u) != 0;
    // Needs no check, as the whole 16-bit range is allowed.
    field.displayWidth = in.U16(texts::PartDisplayWidth);
    return field;
}

// Called only for a field whose null bit is clear. The kind of value returned follows the field's
// type: text, 64-bit integer, double for both float and date, or bool. Writer::Add demands the
// same pairing, so decoded records can be encoded again.
FieldValue readValue(Reader& in, const PacketField& field) {
    const std::size_t at = in.Pos();
    switch (field.type) {
        case ftString: {
            const std::uint16_t length = in.U16(texts::PartTextLength);
            // A length of 0 is refused because an empty text has to be marked in the null bitmap.
            // That leaves one way to write it.
            if (length == 0 || length > field.size) {
                in.Fail(at, FormatText(texts::PacketBadTextLength,
                                       {num(length), field.name,
                                        num(static_cast<std::uint64_t>(field.size))}));
            }
            AnsiString text = in.Text(length, texts::PartText);
            if (auto bad = rules::Undefined1252(text)) {
                // Skips the two length bytes, so the offset is that of the text's first byte.
                in.Fail(at + 2, FormatText(texts::PacketTextNot1252, {field.name, num(*bad)}));
            }
            return text;
        }
        case ftInteger:
            return static_cast<std::int64_t>(in.U64(texts::PartInteger));
        case ftFloat:
            // Takes the 64 bits as they stand, with no range check, so infinities and NaN come
            // through too.
            return std::bit_cast<double>(in.U64(texts::PartNumber));
        case ftDate: {
            // The cast to a signed type brings back days before the base date: FF FF FF FF becomes
            // -1, which is 1899-12-29.
            const auto day = static_cast<std::int32_t>(in.U32(texts::PartDate));
            if (day < rules::MinDay || day > rules::MaxDay) {
                in.Fail(at, FormatText(texts::PacketBadDate, {std::to_string(day), field.name}));
            }
            return static_cast<double>(day);
        }
        case ftBoolean: {
            const std::uint8_t b = in.U8(texts::PartBoolean);
            if (b > 1) in.Fail(at, FormatText(texts::PacketBadBoolean, {num(b), field.name}));
            return b == 1;
        }
        default:
            // Not reached for a field that came from readDescriptor. Fail does not return, so this
            // branch needs no value.
            in.Fail(at, FormatText(texts::PacketUnknownTypeAlone));
    }
}

// --- writing

void put8(std::vector<std::uint8_t>& out, std::uint8_t v) {
    out.push_back(v);
}
// Low byte first, whatever the machine's own order: 0x1234 goes out as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Writes the bytes alone. The caller puts the length first: one byte for names and labels, two for
// text values.
void putText(std::vector<std::uint8_t>& out, const AnsiString& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Failures while writing carry no offset, unlike Reader::Fail, since the fault lies in the
// caller's table and not in a packet.
[[noreturn]] void failWrite(const AnsiString& what) {
    throw EDatabaseError(FormatText(texts::PacketWrite, {what}));
}

// Holds a field to the rules that readDescriptor applies when reading. It must run before the
// descriptor is written, because the constructor then narrows lengths, size and width with plain
// casts that would cut an oversized value silently. Comparing only with the fields before index
// tests each pair once.
void checkField(const PacketField& field, const std::vector<PacketField>& fields,
                std::size_t index) {
    if (!rules::ValidName(field.name))
        failWrite(FormatText(texts::PacketBadFieldName, {QuotedSlice(field.name)}));
    for (std::size_t i = 0; i < index; ++i) {
        if (rules::EqualNames(fields[i].name, field.name))
            failWrite(FormatText(texts::PacketDuplicateField, {QuotedSlice(field.name)}));
    }
    if (!rules::ValidType(field.type)) failWrite(FormatText(texts::WriteBadType, {field.name}));
    if (!rules::ValidSize(field.type, field.size)) {
        failWrite(FormatText(texts::WriteBadSize,
                             {num(static_cast<std::uint64_t>(field.size)), field.name}));
    }
    if (field.displayLabel.size() > static_cast<std::size_t>(rules::MaxLabelLength) ||
        rules::Undefined1252(field.displayLabel)) {
        failWrite(FormatText(texts::WriteBadLabel, {field.name}));
    }
    // Without the lower bound, -1 would be narrowed to 16 bits and written as 65535.
    if (field.displayWidth < 0 || field.displayWidth > rules::MaxDisplayWidth) {
        failWrite(FormatText(texts::WriteBadDisplayWidth, {field.name}));
    }
}

}  // namespace

// Writes everything that precedes the records at once, the record count included, so the number of
// records must be known up front. After that come exactly that many calls of Add, then Finish.
DataPacket::Writer::Writer(const std::vector<PacketField>& fields, std::size_t recordCount)
    : m_fields(fields), m_announced(recordCount) {
    if (fields.empty() || fields.size() > static_cast<std::size_t>(MaxFields)) {
        failWrite(FormatText(texts::PacketBadFieldCount, {num(fields.size())}));
    }
    // The record count has four bytes in the packet, so a larger one would lose its upper bits in
    // the cast further down.
    if (recordCount > 0xFFFFFFFFu)
        failWrite(FormatText(texts::WriteTooManyRecords, {num(recordCount)}));
    m_bytes.reserve(256);
    for (std::uint8_t b : Magic) m_bytes.push_back(b);
    put16(m_bytes, Version);
    put32(m_bytes, 0);  // the size, known at Finish
    put16(m_bytes, static_cast<std::uint16_t>(fields.size()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const PacketField& f = fields[i];
        checkField(f, fields, i);
        put8(m_bytes, static_cast<std::uint8_t>(f.name.size()));
        putText(m_bytes, f.name);
        put8(m_bytes, f.type);
        put16(m_bytes, static_cast<std::uint16_t>(f.size));
        put8(m_bytes, static_cast<std::uint8_t>(f.displayLabel.size()));
        putText(m_bytes, f.displayLabel);
        put8(m_bytes, f.visible ? 1 : 0);
        put16(m_bytes, static_cast<std::uint16_t>(f.displayWidth));
    }
    put32(m_bytes, static_cast<std::uint32_t>(recordCount));
}

// Appends one record: its null bitmap, then the values that are not empty. Checks run field by
// field while bytes are already being written, so after a throw m_bytes may hold part of a record
// and the writer must be dropped.
void DataPacket::Writer::Add(const std::vector<FieldValue>& record) {
    if (m_added == m_announced) failWrite(FormatText(texts::WriteExtraRecord, {num(m_announced)}));
    if (record.size() != m_fields.size())
        failWrite(FormatText(texts::WriteRecordWidth, {num(record.size()), num(m_fields.size())}));
    const std::size_t bitmapAt = m_bytes.size();
    // Makes room for the bitmap before the values, rounded up to whole bytes: 10 fields take (10 +
    // 7) / 8 = 2. Filling with 0 also leaves the bits past the last field clear, as Decode
    // demands.
    m_bytes.resize(bitmapAt + (m_fields.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const PacketField& f = m_fields[i];
        const FieldValue& v = record[i];
        // Tested before the field's type is looked at, so an empty text counts as an empty field
        // even where the field is not a text.
        const bool empty =
            std::holds_alternative<std::monostate>(v) ||
            (std::holds_alternative<AnsiString>(v) && std::get<AnsiString>(v).empty());
        if (empty) {
            // Reached by index and not through a kept pointer, because appending values can move
            // the buffer. Field 9 sets bit 1 of the bitmap's second byte.
            m_bytes[bitmapAt + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
            continue;
        }
        // Each case calls this before std::get, so a wrong kind is reported with the field's name
        // and not as std::bad_variant_access. Nothing is converted: an integer in a float field is
        // refused.
        const auto wrongKind = [&] { failWrite(FormatText(texts::WriteWrongKind, {f.name})); };
        switch (f.type) {
            case ftString: {
                if (!std::holds_alternative<AnsiString>(v)) wrongKind();
                const AnsiString& text = std::get<AnsiString>(v);
                if (text.size() > static_cast<std::size_t>(f.size)) {
                    failWrite(FormatText(texts::TextTooLong,
                                         {f.name, num(text.size()), std::to_string(f.size)}));
                }
                if (auto bad = rules::Undefined1252(text))
                    failWrite(FormatText(texts::TextNot1252, {f.name, IntToHex(*bad, 2)}));
                put16(m_bytes, static_cast<std::uint16_t>(text.size()));
                putText(m_bytes, text);
                break;
            }
            case ftInteger:
                if (!std::holds_alternative<std::int64_t>(v)) wrongKind();
                put64(m_bytes, static_cast<std::uint64_t>(std::get<std::int64_t>(v)));
                break;
            case ftFloat:
                if (!std::holds_alternative<double>(v)) wrongKind();
                put64(m_bytes, std::bit_cast<std::uint64_t>(std::get<double>(v)));
                break;
            case ftDate: {
                if (!std::holds_alternative<double>(v)) wrongKind();
                const double day = std::get<double>(v);
                // The range test is negated so that NaN, for which both comparisons are false, is
                // refused as well. A day with a fraction, such as 1.5, fails the second test.
                if (!(day >= rules::MinDay && day <= rules::MaxDay) || day != std::trunc(day)) {
                    failWrite(FormatText(texts::DateOutOfRange, {f.name}));
                }
                // Goes through the signed type first, since converting a negative double straight
                // to an unsigned one is undefined. Day -1 becomes FF FF FF FF.
                put32(m_bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(day)));
                break;
            }
            case ftBoolean:
                if (!std::holds_alternative<bool>(v)) wrongKind();
                put8(m_bytes, std::get<bool>(v) ? 1 : 0);
                break;
            default:
                wrongKind();
        }
    }
    // Counted only once the whole record is written. Finish compares this with the number
    // announced.
    ++m_added;
}

// Completes the packet and hands its buffer over, so it can be called only once per writer.
std::vector<std::uint8_t> DataPacket::Writer::Finish() {
    if (m_added != m_announced)
        failWrite(FormatText(texts::WriteRecordCount, {num(m_added), num(m_announced)}));
    // The 4 bytes are the checksum, which is not appended yet but counts towards the packet size.
    const std::size_t total = m_bytes.size() + 4;
    if (total > 0xFFFFFFFFu) failWrite(FormatText(texts::WriteTooBig, {num(total)}));
    // Fills the gap the constructor left at offset 6. This must come before the checksum, which
    // covers these bytes. A total of 300 is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        m_bytes[6 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(total >> (8 * i));
    put32(m_bytes, crcOf(m_bytes.data(), m_bytes.size()));
    // m_bytes is a member, so without the move the return would copy the whole packet.
    return std::move(m_bytes);
}

// Announces the table's own record count, so the counts that Add and Finish compare agree here.
std::vector<std::uint8_t> DataPacket::Encode(const PacketTable& table) {
    Writer writer(table.fields, table.records.size());
    for (const auto& record : table.records) writer.Add(record);
    return writer.Finish();
}

// An estimate for the limit in Decode. Characters of texts kept outside a value slot are left out;
// they take bytes in the packet too, so they grow only with its size.
std::uint64_t DataPacket::RecordMemory(std::size_t fieldCount) noexcept {
    // The record's vector and its heap block, a value per field, the record store's two links.
    return sizeof(std::vector<FieldValue>) + 16 + fieldCount * sizeof(FieldValue) + 8;
}

// Grows in step with the packet, on top of a fixed amount that even the smallest packet is
// granted.
std::uint64_t DataPacket::MemoryAllowance(std::size_t packetSize) noexcept {
    return MemoryFloor + MemoryPerByte * std::uint64_t(packetSize);
}

// Collects what the other Decode delivers into one table. If that throws, the records gathered so
// far go with the local sink, so a caller gets the whole table or none.
PacketTable DataPacket::Decode(const std::uint8_t* data, std::size_t size) {
    struct Table final : Sink {
        PacketTable table;
        void Fields(const std::vector<PacketField>& fields, std::uint32_t recordCount,
                    std::size_t) override {
            table.fields = fields;
            // The count comes from the packet, but Decode has held it against the remaining bytes
            // and the memory allowance before it calls Fields.
            table.records.reserve(recordCount);
        }
        // Copies the record, because Decode fills the same vector again for the next one.
        void Record(std::vector<FieldValue>& record) override { table.records.push_back(record); }
    } sink;
    Decode(data, size, sink);
    return std::move(sink.table);
}

// Checks the packet and hands it on piece by piece: Fields once, then Record for each record in
// order. Records are delivered as they are read, so an error further on throws after earlier ones
// have reached the sink. A sink that needs all or nothing must be able to discard them.
void DataPacket::Decode(const std::uint8_t* data, std::size_t size, Sink& sink) {
    // A null pointer counts as a packet of no bytes and fails as truncated at the magic, whatever
    // size says.
    if (data == nullptr) size = 0;
    {
        Reader head(data, size);
        const std::uint8_t* magic = head.Bytes(4, texts::PartMagic);
        if (std::memcmp(magic, Magic, 4) != 0) head.Fail(0, FormatText(texts::PacketBadMagic));
        const std::uint16_t version = head.U16(texts::PartVersion);
        if (version != Version)
            head.Fail(4, FormatText(texts::PacketBadVersion, {num(version), num(Version)}));
        const std::uint32_t declared = head.U32(texts::PartPacketSize);
        if (declared < MinSize) head.Fail(6, FormatText(texts::PacketBadSize, {num(declared)}));
        if (size < declared) {
            // The offset is where the data stops: a packet that declares 100 bytes but arrives
            // with 80 fails at offset 80.
            head.Fail(size, FormatText(texts::PacketShort, {num(declared), num(size)}));
        }
        if (size > declared)
            head.Fail(declared, FormatText(texts::PacketTrailing, {num(size - declared)}));
    }
    // Cannot wrap, as ten header bytes have been read by now. size also equals the declared size
    // here, so the last four bytes are the checksum.
    const std::size_t limit = size - 4;
    // Each byte is widened to unsigned before the shift. Left as int, a high last byte shifted by
    // 24 would run into the sign bit.
    const std::uint32_t stored = static_cast<std::uint32_t>(data[limit]) |
                                 (static_cast<std::uint32_t>(data[limit + 1]) << 8) |
                                 (static_cast<std::uint32_t>(data[limit + 2]) << 16) |
                                 (static_cast<std::uint32_t>(data[limit + 3]) << 24);
    const std::uint32_t computed = crcOf(data, limit);
    if (stored != computed) {
        const AnsiString what =
            FormatText(texts::PacketBadChecksum, {IntToHex(stored, 8), IntToHex(computed, 8)});
        throw EDatabaseError(FormatText(texts::BadPacket, {num(limit), what}));
    }

    // Ends before the checksum, so no field or record can be read out of its four bytes.
    Reader in(data, limit);
    // Steps over magic, version and size, which the first reader has already checked.
    in.Bytes(10, texts::PartHeader);
    PacketTable table;
    const std::size_t countAt = in.Pos();
    const std::uint16_t fieldCount = in.U16(texts::PartFieldCount);
    if (fieldCount == 0 || fieldCount > MaxFields)
        in.Fail(countAt, FormatText(texts::PacketBadFieldCount, {num(fieldCount)}));
    table.fields.reserve(fieldCount);
    // readDescriptor returns before push_back adds its field, so a field is compared only with
    // those before it.
    for (int i = 0; i < fieldCount; ++i) table.fields.push_back(readDescriptor(in, table.fields));

    const std::size_t recordsAt = in.Pos();
    const std::uint32_t recordCount = in.U32(texts::PartRecordCount);
    const std::size_t bitmapSize = (table.fields.size() + 7) / 8;
    // Each record takes at least its bitmap: a count beyond what the bytes can hold is refused
    // before anything is allocated for it.
    if (recordCount > in.Remaining() / bitmapSize) {
        in.Fail(recordsAt,
                FormatText(texts::PacketBadRecordCount, {num(recordCount), num(in.Remaining())}));
    }
    // A record of empty fields is a few bytes here and a value slot per field in memory: a
    // packet of nothing but such records would cost hundreds of times its size.
    const std::uint64_t cost = std::uint64_t(recordCount) * RecordMemory(table.fields.size());
    if (cost > MemoryAllowance(size))
        in.Fail(recordsAt,
                FormatText(texts::PacketTooCostly, {num(recordCount), num(size), num(cost >> 20)}));
    // Called even when there are no records, and only after both tests of the count, so a sink may
    // reserve memory from it.
    sink.Fields(table.fields, recordCount, in.Remaining());
    const unsigned spareBits = static_cast<unsigned>(bitmapSize * 8 - table.fields.size());
    // One vector serves every record. A sink may change the values but must leave the length
    // alone, as the loop assigns by index and does not resize.
    std::vector<FieldValue> record(table.fields.size());
    for (std::uint32_t r = 0; r < recordCount; ++r) {
        const std::size_t bitmapAt = in.Pos();
        const std::uint8_t* bitmap = in.Bytes(bitmapSize, texts::PartBitmap);
        // Bits past the last field must be 0. With 10 fields 6 bits are spare, so the last byte
        // shifted right by 2 has to leave nothing.
        if (spareBits > 0 && (bitmap[bitmapSize - 1] >> (8 - spareBits)) != 0) {
            in.Fail(bitmapAt + bitmapSize - 1, FormatText(texts::PacketBadBitmap));
        }
        for (std::size_t i = 0; i < table.fields.size(); ++i) {
            // An empty field is assigned too, since its slot may still hold the previous record's
            // value.
            if (bitmap[i / 8] & (1u << (i % 8)))
                record[i] = std::monostate{};
            else
                record[i] = readValue(in, table.fields[i]);
        }
        sink.Record(record);
    }
    // The records must end exactly where the checksum begins. This catches a record count lower
    // than the number of records that follow.
    if (in.Remaining() != 0)
        in.Fail(in.Pos(), FormatText(texts::PacketTrailingRecords, {num(in.Remaining())}));
}

}  // namespace db
