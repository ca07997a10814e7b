// Writes the seed corpus of the packet fuzz target: a few valid packets of every field kind and
// a few broken ones. Run it with the corpus folder as its argument and commit what it writes:
//   make_packet_corpus fuzz/packet/corpus
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/db/DataPacket.h"

using db::FieldValue;
using db::PacketTable;

namespace {

// The folder must already exist, since opening an ofstream doesn't create one. Binary mode keeps
// bytes equal to a newline from being translated on Windows.
void write(const std::string& dir, const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    PacketTable rates;
    // The label is split after \xF3 because a hex escape takes every hex digit that follows, and
    // the "d" of "digo" is one.
    rates.fields = {{"CDTIPORECE", ftString, 3,
                     "C\xF3"
                     "digo",
                     true, 3},
                    {"NMTIPORECE", ftString, 40, "Nome", true, 0},
                    {"CDINDICE", ftString, 4, "", true, 0},
                    {"VRCOTACAO", ftFloat, 0, "", true, 0},
                    {"VRORIG", ftFloat, 0, "", true, 0},
                    {"DTCOTACAO", ftDate, 0, "", true, 0}};
    // FieldValue{} is a null: VRORIG is null in both records and CDINDICE in the second, so null
    // and filled text columns both occur.
    rates.records = {
        {AnsiString("009"), AnsiString("EURO"), AnsiString("EUR"), 6.25, FieldValue{}, 45000.0},
        {AnsiString("004"), AnsiString("D\xD3LAR"), FieldValue{}, 5.125, FieldValue{}, 45000.0}};
    // Kept in a variable because three of the broken packets below are damaged copies of it.
    const auto ratesBytes = db::DataPacket::Encode(rates);
    write(dir, "rates.cds", ratesBytes);

    PacketTable params;
    params.fields = {{"DisplayOK", ftBoolean, 0, "", true, 0},
                     {"IDTIPODISP", ftString, 2, "", false, 0},
                     {"IDESQUEMA", ftString, 10, "", true, 0},
                     {"NRTERMINAL", ftInteger, 0, "", true, 5}};
    params.records = {{true, AnsiString("01"), AnsiString("AZUL"), std::int64_t(-7)}};
    write(dir, "params.cds", db::DataPacket::Encode(params));

    // One column and no records: the smallest table in the set.
    PacketTable empty;
    empty.fields = {{"A", ftString, 1, "", true, 0}};
    write(dir, "empty.cds", db::DataPacket::Encode(empty));

    // Twenty columns cycle through the enum values 1 to 5. The record loop picks its value by the
    // same i % 5, so both must change together if the order of TFieldType does. Only the text
    // columns, where i % 5 is 0, get a size.
    PacketTable wide;
    for (int i = 0; i < 20; ++i)
        wide.fields.push_back({"F" + std::to_string(i), static_cast<TFieldType>(1 + i % 5),
                               i % 5 == 0 ? 8 : 0, "", i % 2 == 0, i});
    for (int r = 0; r < 3; ++r) {
        std::vector<FieldValue> record;
        for (int i = 0; i < 20; ++i) {
            // The null positions shift with the record: columns 0, 4, 8... in record 0 and 3, 7,
            // 11... in record 1. Otherwise r = 1, i = 6 gives the integer 1006, and r = 2, i = 7
            // gives 2.7.
            if ((i + r) % 4 == 0)
                record.emplace_back();
            else if (i % 5 == 0)
                record.emplace_back(AnsiString("t") + std::to_string(r));
            else if (i % 5 == 1)
                record.emplace_back(std::int64_t(r * 1000 + i));
            else if (i % 5 == 2)
                record.emplace_back(r + i / 10.0);
            else if (i % 5 == 3)
                record.emplace_back(double(40000 + r));
            else
                record.emplace_back(r % 2 == 0);
        }
        wide.records.push_back(record);
    }
    write(dir, "wide.cds", db::DataPacket::Encode(wide));

    auto truncated = ratesBytes;
    truncated.resize(truncated.size() / 2);
    write(dir, "broken-truncated.cds", truncated);
    auto badCrc = ratesBytes;
    // Flips one bit and leaves the length and the stored checksum as they were, so the two no
    // longer agree.
    badCrc[20] ^= 0x40;
    write(dir, "broken-checksum.cds", badCrc);
    auto badCount = ratesBytes;
    // The checksum isn't recomputed here. The fuzz target's second try, which corrects size and
    // checksum, lets this count get past the checksum test.
    badCount[10] = 0xFF;
    write(dir, "broken-field-count.cds", badCount);
    // At six bytes this is below the 14 that the fuzz target needs for its second try, so it is
    // decoded only as it stands.
    write(dir, "broken-magic.cds", {'C', 'D', 'X', 0x1A, 1, 0});
    return 0;
}
