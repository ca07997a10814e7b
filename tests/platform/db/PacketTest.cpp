// Data packets: round trips, what a dataset demands of a packet, and malformed packets.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "platform/db/DataPacket.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TBooleanField.h"
#include "platform/rtl/DateUtils.h"
#include "tests/platform/db/DbFixtures.h"

using Bytes = std::vector<std::uint8_t>;
using db::DataPacket;
using db::FieldValue;
using db::PacketField;
using db::PacketTable;

namespace {

PacketTable sampleTable() {
    PacketTable t;
    // The fields cover the five types, with and without a label or width, and one is hidden. The
    // label is written as two literals because a hex escape takes in every hex digit that follows:
    // in "\xF3digo" the d would become part of the escape.
    t.fields = {
        {"CDTIPORECE", ftString, 3,
         "C\xF3"
         "digo",
         true, 3},
        {"VRCOTACAO", ftFloat, 0, "", false, 0},
        {"NRCONTA", ftInteger, 0, "", true, 0},
        {"DTCOTACAO", ftDate, 0, "Dia", true, 10},
        {"DisplayOK", ftBoolean, 0, "", true, 0},
    };
    // One record with every field filled, one with all of them empty, and one of edge values:
    // bytes above ASCII, negative zero, the largest 64-bit integer and a day far below zero.
    t.records = {
        {AnsiString("001"), 6.25, std::int64_t(-5), 45000.0, true},
        {FieldValue{}, FieldValue{}, FieldValue{}, FieldValue{}, FieldValue{}},
        {AnsiString("\xC9\xE7"), -0.0, std::int64_t(INT64_MAX), -693593.0, false},
    };
    return t;
}

// The last four bytes hold the CRC-32 of all that comes before them, lowest byte first. A test
// that alters a packet calls this so that decoding gets past the checksum and reaches the fault
// under test. The packet must have at least four bytes, or size() - 4 wraps around.
void fixCrc(Bytes& b) {
    const uLong crc = crc32(0, b.data(), static_cast<uInt>(b.size() - 4));
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// Bytes 6 to 9 hold the length of the whole packet, checksum included. Call it before fixCrc,
// since the checksum covers these bytes too.
void fixSize(Bytes& b) {
    for (int i = 0; i < 4; ++i) b[6 + i] = static_cast<std::uint8_t>(b.size() >> (8 * i));
}

// Gives the decoder's own message, without the dataset name that SetData puts in front. Only
// EDatabaseError is turned into text; another exception would escape and fail the test.
std::string decodeError(const Bytes& b) {
    try {
        DataPacket::Decode(b.data(), b.size());
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return "no error";
}

// One field "A", text of 3, no label, visible, width 0; records as given.
//   12 name length, 13 'A', 14 type, 15-16 size, 17 label length, 18 flags, 19-20 width,
//   21-24 record count, 25 the first record's bitmap, 26-27 its text length, 28.. its text.
Bytes oneTextField(std::vector<FieldValue> values) {
    PacketTable t;
    t.fields = {{"A", ftString, 3, "", true, 0}};
    for (auto& v : values) t.records.push_back({v});
    return DataPacket::Encode(t);
}

}  // namespace

TEST(PacketCodec, RoundTripKeepsEveryKindAndEmptyField) {
    const PacketTable original = sampleTable();
    const Bytes bytes = DataPacket::Encode(original);
    const PacketTable back = DataPacket::Decode(bytes.data(), bytes.size());
    ASSERT_EQ(back.fields.size(), original.fields.size());
    for (std::size_t i = 0; i < original.fields.size(); ++i) {
        EXPECT_EQ(back.fields[i].name, original.fields[i].name);
        EXPECT_EQ(back.fields[i].type, original.fields[i].type);
        EXPECT_EQ(back.fields[i].size, original.fields[i].size);
        EXPECT_EQ(back.fields[i].displayLabel, original.fields[i].displayLabel);
        EXPECT_EQ(back.fields[i].visible, original.fields[i].visible);
        EXPECT_EQ(back.fields[i].displayWidth, original.fields[i].displayWidth);
    }
    EXPECT_EQ(back.records, original.records);
    // Needed besides the comparison above, because -0.0 == 0.0 holds and a lost sign would go
    // unnoticed there.
    EXPECT_TRUE(std::signbit(std::get<double>(back.records[2][1])));
    // Encoding the decoded table must give the same bytes, so nothing the packet carries was
    // dropped or altered on the way.
    EXPECT_EQ(DataPacket::Encode(back), bytes);
}

TEST(PacketCodec, LayoutIsLittleEndianWithTheDocumentedOffsets) {
    const Bytes b = oneTextField({AnsiString("xy")});
    // The head is 30 bytes and the checksum adds 4, so the size is 34 and fits in the lowest of
    // its four bytes. After it come the field count, the field, the record count 1, a bitmap of 0
    // because no field is empty, and the text with its two-byte length.
    const Bytes expectedHead = {'C', 'D', 'S', 0x1A, 1, 0, static_cast<std::uint8_t>(b.size()),
                                0,   0,   0,   1,    0, 1, 'A',
                                1,   3,   0,   0,    1, 0, 0,
                                1,   0,   0,   0,    0, 2, 0,
                                'x', 'y'};
    ASSERT_EQ(b.size(), expectedHead.size() + 4);
    EXPECT_EQ(Bytes(b.begin(), b.end() - 4), expectedHead);
    // The last byte of the packet is the top byte of the checksum, which shows that it too is
    // stored lowest byte first.
    EXPECT_EQ(b.back(),
              static_cast<std::uint8_t>(crc32(0, b.data(), static_cast<uInt>(b.size() - 4)) >> 24));
}

TEST(PacketCodec, MalformedPacketsSayWhatAndWhere) {
    // This packet has 35 bytes: the text lies at 28 to 30 and the checksum at 31 to 34. The
    // positions and the remaining byte counts in the messages follow from that.
    const Bytes good = oneTextField({AnsiString("abc")});
    struct Case {
        const char* name;
        // Lambdas without captures convert to this pointer type. Those that damage only the
        // identifier, version or size, or cut or lengthen the packet, leave the checksum alone, as
        // these faults are reported ahead of it.
        void (*mutate)(Bytes&);
        // Null for the checksum case, where only the start of the message is compared.
        const char* message;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); },
         "byte 0: truncado: o identificador precisa de 4 bytes, restam 0"},
        {"wrong magic", [](Bytes& b) { b[0] = 'X'; },
         "byte 0: identificador inv\xE1lido: n\xE3o \xE9 um pacote de dados"},
        {"wrong version", [](Bytes& b) { b[4] = 2; },
         "byte 4: vers\xE3o 2 n\xE3o suportada (esperada 1)"},
        {"cut in the header", [](Bytes& b) { b.resize(8); },
         "byte 6: truncado: o tamanho do pacote precisa de 4 bytes, restam 2"},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 3); },
         "byte 32: truncado: o pacote declara 35 bytes e tem 32"},
        {"trailing bytes", [](Bytes& b) { b.push_back(0); },
         "byte 35: 1 bytes a mais depois do fim do pacote"},
        {"impossible size", [](Bytes& b) { b[6] = 3; },
         "byte 6: tamanho de pacote imposs\xEDvel: 3"},
        {"bad checksum", [](Bytes& b) { b[28] = 'z'; }, nullptr},
        {"no fields",
         [](Bytes& b) {
             b[10] = 0;
             fixCrc(b);
         },
         "byte 10: n\xFAmero de campos imposs\xEDvel: 0"},
        {"too many fields",
         [](Bytes& b) {
             // The high byte of the two-byte count: 0x10 above the existing 1 makes 0x1001, which
             // is 4097.
             b[11] = 0x10;
             fixCrc(b);
         },
         "byte 10: n\xFAmero de campos imposs\xEDvel: 4097"},
        {"name length 0",
         [](Bytes& b) {
             b[12] = 0;
             fixCrc(b);
         },
         "byte 12: tamanho de nome de campo imposs\xEDvel: 0"},
        {"name past the end",
         [](Bytes& b) {
             // The name starts at byte 13 and the checksum at 31, so 18 bytes remain. The checksum
             // is not counted as readable data.
             b[12] = 60;
             fixCrc(b);
         },
         "byte 13: truncado: o nome de campo precisa de 60 bytes, restam 18"},
        {"control character in name",
         [](Bytes& b) {
             b[13] = 1;
             fixCrc(b);
         },
         "byte 13: nome de campo inv\xE1lido: '\x01'"},
        {"unknown type",
         [](Bytes& b) {
             b[14] = 9;
             fixCrc(b);
         },
         "byte 14: tipo de campo desconhecido 9 no campo 'A'"},
        {"text size 0",
         [](Bytes& b) {
             b[15] = 0;
             fixCrc(b);
         },
         "byte 15: tamanho 0 imposs\xEDvel para o campo 'A' (string)"},
        {"size on a float",
         [](Bytes& b) {
             // Turns the field into a float but leaves its size at 3. Sizes belong to text fields,
             // so the complaint is about byte 15, not about the type.
             b[14] = 3;
             fixCrc(b);
         },
         "byte 15: tamanho 3 imposs\xEDvel para o campo 'A' (float)"},
        {"unknown flag",
         [](Bytes& b) {
             // Value 1 is the visible flag; 3 adds a bit that has no meaning in this format and
             // must not be ignored.
             b[18] = 3;
             fixCrc(b);
         },
         "byte 18: atributos desconhecidos 3 no campo 'A'"},
        {"enormous record count",
         [](Bytes& b) {
             // The highest byte of the count, giving 0xFF000001, or 4278190081. It has to be
             // refused against the 6 bytes left before any space is set aside for records.
             b[24] = 0xFF;
             fixCrc(b);
         },
         "byte 21: n\xFAmero de registros imposs\xEDvel: 4278190081 para 6 bytes restantes"},
        {"fewer records than counted",
         [](Bytes& b) {
             // Two records in 6 bytes are not impossible in themselves, so the count is accepted
             // and the fault appears only where the second bitmap should begin, at 31.
             b[21] = 2;
             fixCrc(b);
         },
         "byte 31: truncado: o mapa de campos vazios precisa de 1 bytes, restam 0"},
        {"bitmap marks a missing field",
         [](Bytes& b) {
             b[25] = 0x80;
             fixCrc(b);
         },
         "byte 25: mapa de campos vazios marca campos que n\xE3o existem"},
        {"text longer than its field",
         [](Bytes& b) {
             // Only 3 bytes of text remain, so this length is also past the end. The expected
             // message shows that the field's size is checked first.
             b[26] = 4;
             fixCrc(b);
         },
         "byte 26: texto de 4 caracteres no campo 'A' de tamanho 3"},
        {"empty text value",
         [](Bytes& b) {
             // An empty text has to be marked in the bitmap. A length of 0 is refused, so an empty
             // field has a single form on the wire.
             b[26] = 0;
             fixCrc(b);
         },
         "byte 26: texto de 0 caracteres no campo 'A' de tamanho 3"},
        {"text past the end",
         [](Bytes& b) {
             // Removes two of the three characters but leaves the length at 3. The declared size
             // is corrected first, then the checksum, or one of those checks would stop the
             // decoder earlier.
             b.erase(b.begin() + 29, b.begin() + 31);
             fixSize(b);
             fixCrc(b);
         },
         "byte 28: truncado: o texto precisa de 3 bytes, restam 1"},
        {"undefined 1252 byte",
         [](Bytes& b) {
             // 0x81, decimal 129, has no character in Windows-1252. The position reported is the
             // start of the text, 28, not the byte itself at 29.
             b[29] = 0x81;
             fixCrc(b);
         },
         "byte 28: texto do campo 'A' com byte indefinido em 1252: 129"},
        {"bytes after the records",
         [](Bytes& b) {
             // The extra byte goes in ahead of the checksum and is counted in the size, so the
             // packet is sound as a whole and only the records end too early.
             b.insert(b.end() - 4, 7);
             fixSize(b);
             fixCrc(b);
         },
         "byte 31: 1 bytes a mais depois dos registros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh copy, so one mutation cannot affect the next.
        Bytes b = good;
        c.mutate(b);
        const std::string message = decodeError(b);
        if (c.message) {
            EXPECT_EQ(message, AnsiString("Pacote de dados inv\xE1lido no ") + c.message);
        } else {
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix. The rest of the message holds checksum values that the test does not spell
            // out.
            EXPECT_EQ(
                message.rfind(
                    "Pacote de dados inv\xE1lido no byte 31: soma de verifica\xE7\xE3o 0x", 0),
                0u)
                << message;
        }
    }
}

TEST(PacketCodec, RecordsThatWouldCostFarMoreMemoryThanTheirBytesAreRefusedUpFront) {
    // Records of empty fields are a bitmap each on the wire and a value slot per field in
    // memory. Small packets always pass (the floor); past it, what the bytes justify.
    // Made from a packet of one empty record, its bitmap repeated: no table of that size is
    // ever held here.
    const auto emptyRecords = [](std::size_t fields, std::size_t records) {
        PacketTable t;
        for (std::size_t i = 0; i < fields; ++i)
            t.fields.push_back({"F" + std::to_string(i), ftString, 10, "", true, 0});
        t.records.assign(1, std::vector<FieldValue>(fields));
        const Bytes one = DataPacket::Encode(t);
        // One bit per field, rounded up to whole bytes: 4 bytes for 30 fields, 128 for 1024.
        // Counting back from the end, the packet has the checksum, the single bitmap and the
        // four-byte record count.
        const std::size_t bitmap = (fields + 7) / 8, countAt = one.size() - 4 - bitmap - 4;
        // Keeps everything before the count. The wanted count, that many copies of the bitmap and
        // four bytes for the checksum follow, and then size and checksum are set in that order.
        Bytes b(one.begin(), one.begin() + static_cast<long>(countAt));
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(records >> (8 * i)));
        for (std::size_t r = 0; r < records; ++r)
            b.insert(b.end(), one.end() - 4 - static_cast<long>(bitmap), one.end() - 4);
        b.resize(b.size() + 4);
        fixSize(b);
        fixCrc(b);
        return b;
    };
    struct Case {
        std::size_t fields, records;
        bool refused;
    } cases[] = {
        {30, 1000, false},    // 4 KB of empty records: under the floor
        {30, 100000, false},  // 400 KB: 119 MiB, still under the floor
        {30, 200000, true},   // 800 KB that would cost 238 MiB
        {1024, 100, false},   // the widest records, under the floor
        // 1 MB that would cost 313 MiB (250 MiB on 32-bit Windows, whose values are smaller)
        {1024, 8000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fields) + " fields, " + std::to_string(c.records) +
                     " records");
        const Bytes b = emptyRecords(c.fields, c.records);
        const std::string error = decodeError(b);
        if (!c.refused) {
            EXPECT_EQ(error, "no error");
            continue;
        }
        // The refusal must name the record count's position, found here from the end of the
        // finished packet: 4 bytes of checksum, all the bitmaps, and the 4 bytes of the count
        // itself.
        const std::size_t countAt = b.size() - 4 - c.records * ((c.fields + 7) / 8) - 4;
        // Ties the table of cases to the decoder's own figures: a case marked as refused must
        // really exceed the allowance for a packet of its length.
        EXPECT_GT(c.records * DataPacket::RecordMemory(c.fields),
                  DataPacket::MemoryAllowance(b.size()));
        // The shift divides by 1,048,576 and drops the remainder, as the message is expected to
        // do. The figure comes from RecordMemory because the size of a value differs between
        // platforms.
        const std::uint64_t mib = (c.records * DataPacket::RecordMemory(c.fields)) >> 20;
        EXPECT_EQ(error, "Pacote de dados inv\xE1lido no byte " + std::to_string(countAt) + ": " +
                             std::to_string(c.records) + " registros em " +
                             std::to_string(b.size()) + " bytes ocupariam " + std::to_string(mib) +
                             " MiB de mem\xF3ria, mais do que um pacote desse tamanho justifica");
    }
}

TEST(PacketCodec, DatesAndBooleansOutOfRange) {
    PacketTable t;
    t.fields = {{"D", ftDate, 0, "", true, 0}, {"B", ftBoolean, 0, "", true, 0}};
    t.records = {{FieldValue{1.0}, FieldValue{true}}};
    Bytes good = DataPacket::Encode(t);
    // The record: 34 bitmap, 35-38 the day, 39 the boolean.
    Bytes b = good;
    // The day was 1, so a top byte of 0x7F makes it 0x7F000001, the 2130706433 quoted in the
    // message.
    b[38] = 0x7F;
    fixCrc(b);
    EXPECT_EQ(decodeError(b),
              "Pacote de dados inv\xE1lido no byte 35: data imposs\xEDvel 2130706433 no campo 'D'");
    b = good;
    b[39] = 2;
    fixCrc(b);
    EXPECT_EQ(
        decodeError(b),
        "Pacote de dados inv\xE1lido no byte 39: valor l\xF3gico imposs\xEDvel 2 no campo 'B'");
}

TEST(PacketCodec, EncodeRefusesWhatDecodeWouldRefuse) {
    PacketTable t;
    t.fields = {{"A", ftString, 2, "", true, 0}};
    t.records = {{AnsiString("abc")}};
    EXPECT_THROW(DataPacket::Encode(t), EDatabaseError);
    t.records = {{1.0}};
    EXPECT_THROW(DataPacket::Encode(t), EDatabaseError);
    // The record is removed before the field name is tested. Its number in a text field would
    // raise the same exception and hide whether the name was refused.
    t.records.clear();
    t.fields = {{"A;B", ftString, 2, "", true, 0}};
    EXPECT_THROW(DataPacket::Encode(t), EDatabaseError);
    t.fields.clear();
    EXPECT_THROW(DataPacket::Encode(t), EDatabaseError);
}

// --- the dataset and its packets

namespace {

OleVariant packetOf(PacketTable t) {
    return OleVariant(DataPacket::Encode(t));
}

// The fields that dbtest::RateTable declares, in the form a packet has to bring them, and no
// records. Tests change a copy of it to break one rule at a time.
PacketTable rateTableShape() {
    PacketTable t;
    t.fields = {
        {"CDTIPORECE", ftString, 3, "", true, 0},
        {"NMTIPORECE", ftString, 40, "", true, 0},
        {"VRCOTACAO", ftFloat, 0, "", true, 0},
        {"DTCOTACAO", ftDate, 0, "", true, 0},
    };
    return t;
}

// Unlike decodeError, this goes through the dataset, so the message begins with the dataset's
// name.
std::string setDataError(TClientDataSet& ds, const OleVariant& packet) {
    try {
        ds.SetData(packet);
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace

TEST(PacketDataSet, RoundTripThroughData) {
    dbtest::RateTable t;
    t.ds->CreateDataSet();
    t.InsertCodes({"1", "2"});
    // The cursor is on "2", the last code inserted, so the edit fills that record and leaves "1"
    // with its other fields empty.
    t.ds->Edit();
    t.name->SetAsString(AnsiString(40, 'X'));
    t.rate->SetAsFloat(0.0001);
    t.day->SetAsDateTime(EncodeDate(2024, 5, 6) + 0.5);
    t.ds->Post();
    const OleVariant packet = t.ds->Data();

    dbtest::RateTable u;
    // The second dataset has its fields declared but was not opened. Assigning a packet opens it.
    u.ds->SetData(packet);
    EXPECT_TRUE(u.ds->Active());
    EXPECT_EQ(u.Walk(), (std::vector<AnsiString>{"2", "1"}));
    u.ds->First();
    EXPECT_EQ(u.name->AsString(), AnsiString(40, 'X'));
    EXPECT_EQ(u.rate->AsFloat(), 0.0001);
    // The half day added before posting is gone: a date field keeps the day and drops the time.
    EXPECT_EQ(u.day->AsDateTime(), EncodeDate(2024, 5, 6));
    u.ds->Next();
    EXPECT_TRUE(u.rate->IsNull());
    EXPECT_EQ(u.ds->Data(), packet);
}

TEST(PacketDataSet, DataHoldsEveryRecordInPlacementOrder) {
    dbtest::RateTable t;
    t.ds->IndexDefs().Add("byCode", "CDTIPORECE");
    t.ds->SetIndexName("byCode");
    t.ds->SetFilter("CDTIPORECE = 'B'");
    t.ds->SetFiltered(true);
    t.ds->CreateDataSet();
    // Inserting puts a record ahead of the current one, so the placement order is B, A, C. The
    // index would give A, B, C and the filter B alone, so the three records and their ends show
    // that Data ignores both.
    t.InsertCodes({"C", "A", "B"});
    // Held in a variable so that the bytes stay alive while Decode reads them through a bare
    // pointer.
    const OleVariant bytes = t.ds->Data();
    const PacketTable back = DataPacket::Decode(bytes.AsBytes().data(), bytes.AsBytes().size());
    ASSERT_EQ(back.records.size(), 3u);
    EXPECT_EQ(std::get<AnsiString>(back.records[0][0]), "B");
    EXPECT_EQ(std::get<AnsiString>(back.records[2][0]), "C");
}

TEST(PacketDataSet, DeclaredFieldsMustComeAsDeclared) {
    struct Case {
        const char* name;
        void (*mutate)(PacketTable&);
        const char* message;
    };
    const Case cases[] = {
        {"missing field", [](PacketTable& t) { t.fields.erase(t.fields.begin() + 2); },
         "cdsMoedas: Campo 'VRCOTACAO' ausente no pacote de dados (esperado: n\xFAmero)"},
        {"wrong type", [](PacketTable& t) { t.fields[3].type = ftString, t.fields[3].size = 10; },
         "cdsMoedas: Campo 'DTCOTACAO' do pacote de dados: esperado data, encontrado texto de 10 "
         "caracteres"},
        {"wrong size", [](PacketTable& t) { t.fields[0].size = 4; },
         "cdsMoedas: Campo 'CDTIPORECE' do pacote de dados: esperado texto de 3 caracteres, "
         "encontrado texto de 4 caracteres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbtest::RateTable t;
        t.ds->CreateDataSet();
        // A record already in the table shows whether a refused packet leaves the contents
        // untouched.
        t.InsertCodes({"OLD"});
        PacketTable shape = rateTableShape();
        c.mutate(shape);
        EXPECT_EQ(setDataError(*t.ds, packetOf(shape)), c.message);
        EXPECT_EQ(t.Walk(), (std::vector<AnsiString>{"OLD"}));  // kept what it held
    }
    // Broken in its fields and in a record: the record's fault is the one reported, as for a
    // dataset that takes any fields (the fields are checked once the whole packet has been read).
    PacketTable both = rateTableShape();
    both.fields.erase(both.fields.begin() + 2);
    both.records = {{AnsiString("001"), AnsiString("EURO"), 45000.0}};
    Bytes broken = DataPacket::Encode(both);
    // The date is the last field, so its four bytes lie just before the four of the checksum.
    // Filling them with 0x7F gives 0x7F7F7F7F, the day 2139062143 looked for below.
    for (int i = 0; i < 4; ++i) broken[broken.size() - 8 + static_cast<std::size_t>(i)] = 0x7F;
    fixCrc(broken);
    dbtest::RateTable loading;
    const std::string fault = setDataError(*loading.ds, OleVariant(broken));
    EXPECT_NE(fault.find("data imposs\xEDvel 2139062143"), std::string::npos) << fault;
    EXPECT_EQ(fault.find("VRCOTACAO"), std::string::npos) << fault;

    dbtest::RateTable t;
    // A text is not a byte array and is refused before any decoding. The three bytes in the next
    // check are of the right kind, so there the fault comes from the decoder, with the dataset's
    // name in front.
    EXPECT_EQ(setDataError(*t.ds, OleVariant(AnsiString("abc"))),
              "cdsMoedas: O valor atribu\xED"
              "do n\xE3o \xE9 um pacote de dados");
    EXPECT_EQ(setDataError(*t.ds, OleVariant(Bytes{1, 2, 3})),
              "cdsMoedas: Pacote de dados inv\xE1lido no byte 0: truncado: o identificador precisa "
              "de 4 bytes, restam 3");
}

TEST(PacketDataSet, ExtraFieldsAreDroppedAndOrderDoesNotMatter) {
    PacketTable shape = rateTableShape();
    shape.fields.insert(shape.fields.begin(), {"EXTRA", ftBoolean, 0, "", true, 0});
    // With EXTRA now at 0, the packet's order is EXTRA, DTCOTACAO, NMTIPORECE, VRCOTACAO,
    // CDTIPORECE, and the record below follows it. Values matched by position instead of by name
    // would land in the wrong fields.
    std::swap(shape.fields[1], shape.fields[4]);  // DTCOTACAO first, CDTIPORECE last
    shape.records = {{true, 45000.0, AnsiString("EURO"), 6.25, AnsiString("009")}};
    dbtest::RateTable t;
    t.ds->SetData(packetOf(shape));
    EXPECT_EQ(t.ds->FieldCount(), 4);
    EXPECT_EQ(t.code->AsString(), "009");
    EXPECT_EQ(t.name->AsString(), "EURO");
    EXPECT_EQ(t.rate->AsFloat(), 6.25);
    EXPECT_EQ(t.day->AsDateTime(), 45000.0);
    EXPECT_EQ(t.ds->FindField("EXTRA"), nullptr);
}

TEST(PacketDataSet, WithoutDeclaredFieldsThePacketsFieldsBecomeTheTables) {
    PacketTable p;
    p.fields = {{"DisplayOK", ftBoolean, 0, "", true, 0},
                {"IDTIPODISP", ftString, 2, "Tipo", false, 7},
                {"IDESQUEMA", ftString, 10, "", true, 0}};
    p.records = {{true, AnsiString("01"), AnsiString("AZUL")}, {false, FieldValue{}, FieldValue{}}};
    TClientDataSet ds(nullptr);
    ds.SetData(packetOf(p));
    ASSERT_EQ(ds.FieldCount(), 3);
    EXPECT_TRUE(ds.FieldByName("DisplayOK").AsBoolean());
    EXPECT_EQ(ds.FieldByName("IDESQUEMA").AsString(), "AZUL");
    // Label, visibility and width come from the packet as well, since nothing was declared here
    // that could supply them.
    EXPECT_EQ(ds.FieldByName("IDTIPODISP").DisplayLabel(), "Tipo");
    EXPECT_FALSE(ds.FieldByName("IDTIPODISP").Visible());
    EXPECT_EQ(ds.FieldByName("IDTIPODISP").DisplayWidth(), 7);
    EXPECT_EQ(ds.FieldDefs().Count(), 3);
    // A second packet replaces the fields too.
    p.fields = {{"OUTRO", ftInteger, 0, "", true, 0}};
    p.records = {};
    // The definitions taken from the first packet must not count as declared ones. Otherwise this
    // packet would be refused for lacking DisplayOK and the others.
    ds.SetData(packetOf(p));
    EXPECT_EQ(ds.FieldCount(), 1);
    EXPECT_EQ(ds.FindField("IDESQUEMA"), nullptr);
    EXPECT_TRUE(ds.IsEmpty());
}
