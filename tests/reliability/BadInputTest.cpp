// Bad input reaching the module through a whole pos-host run: broken payment-type packets and
// broken parameters files. Each bad packet is a good one, made with the data library from the
// module's own record layout, then damaged in one way. For each: the operator is told what is
// wrong through Mensagem (a notice, before any window of the capture), the call returns false,
// nothing is written, and the process ends normally, with no sanitizer report.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>

#include "data/TRecordLayout.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/TFieldDefs.h"
#include "tests/reliability/ReliabilitySupport.h"
#include "tests/support/PaymentPacket.h"

using namespace e2e;
using namespace reliability;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A packet of the payment-type layout, optionally without one column or with one column of
// another type.
Bytes PaymentPacket(const std::string& drop = "", const std::string& retype = "") {
    return PaymentTypePacket({{"001", "DOLAR AMERICANO", "6", "USD"},
                              {"002", "DINHEIRO", "1", ""},
                              {"004", "EURO", "6", "EUR"}},
                             {drop, retype})
        .AsBytes();
}

// The packet's layout, as far as the damages below need it: the header is 12 bytes, then the
// field descriptors, then the record count; the last 4 bytes are a CRC-32 of the rest.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Reseal(Bytes& b) {
    Put32(b, b.size() - 4,
          static_cast<std::uint32_t>(crc32(0L, b.data(), static_cast<uInt>(b.size() - 4))));
}
// Offset of the descriptor of `field` (its name-length byte), or of the record count when empty.
std::size_t Descriptor(const Bytes& b, const std::string& field) {
    const int count = b[10] | b[11] << 8;
    std::size_t at = 12;
    for (int i = 0; i < count; ++i) {
        const std::size_t n = b[at];
        if (std::string(reinterpret_cast<const char*>(&b[at + 1]), n) == field) return at;
        const std::size_t l = b[at + 4 + n];
        at += 1 + n + 1 + 2 + 1 + l + 1 + 2;
    }
    if (!field.empty()) throw std::runtime_error("no field " + field + " in the packet");
    return at;
}

std::string AsText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

struct PacketCase {
    const char* what;
    std::function<std::string()> packet;  // the bytes of the --packet file
    std::vector<const char*> message;     // fragments of the notice's text, in UTF-8
};

const PacketCase PacketCases[] = {
    {"an empty file", [] { return std::string(); }, {"acote de dados"}},
    {"text instead of a packet",
     [] { return std::string("CDTIPORECE;NMTIPORECE\n001;DOLAR\n"); },
     {"acote de dados"}},
    {"a packet cut in half",
     [] {
         Bytes b = PaymentPacket();
         b.resize(b.size() / 2);
         return AsText(b);
     },
     {"acote de dados"}},
    {"a wrong checksum",
     [] {
         Bytes b = PaymentPacket();
         b[b.size() - 20] ^= 0x40;  // a byte of the last record
         return AsText(b);
     },
     {"acote de dados"}},
    {"a missing field", [] { return AsText(PaymentPacket("CDINDICE")); }, {"CDINDICE"}},
    {"a field of the wrong type",
     [] { return AsText(PaymentPacket("", "VRTAXAADMI")); },
     {"VRTAXAADMI"}},
    {"a text longer than its field",
     [] {
         // NMTIPORECE declared 4 characters wide: "DOLAR AMERICANO" no longer fits.
         Bytes b = PaymentPacket();
         const std::size_t at = Descriptor(b, "NMTIPORECE");
         const std::size_t size = at + 1 + b[at] + 1;
         b[size] = 4;
         b[size + 1] = 0;
         Reseal(b);
         return AsText(b);
     },
     {"acote de dados"}},
    {"an enormous record count",
     [] {
         Bytes b = PaymentPacket();
         Put32(b, Descriptor(b, ""), 0xFFFFFFFFu);
         Reseal(b);
         return AsText(b);
     },
     {"acote de dados"}},
};

// The run of a bad input: a notice through Mensagem before any capture window (so the script's
// one Enter closes it; had the window been shown, the Enter would reach the capture and the
// script would run out), exit 1, no rate file.
void ExpectRefused(const ChildResult& r, const RuntimeFolder& folder,
                   const std::vector<const char*>& fragments) {
    EXPECT_EQ(r.exitStatus, 1) << r.describe();
    EXPECT_FALSE(SanitizerReported(r.err)) << r.err;
    EXPECT_FALSE(FileExistsAt(folder.rateFile()));
    const auto calls = TraceLines(r.err, "Mensagem");
    ASSERT_EQ(calls.size(), 1u) << r.err;
    const std::string text = calls[0].value("texto", "");
    for (const char* f : fragments)
        EXPECT_NE(text.find(f), std::string::npos) << "'" << f << "' not in the notice: " << text;
    EXPECT_EQ(calls[0]["tipo"], 3);
    EXPECT_EQ(calls[0]["idEsquema"], "");  // errors of the entry function carry no scheme
}

}  // namespace

class BadPacket : public ::testing::TestWithParam<PacketCase> {};

TEST_P(BadPacket, IsRefusedWithAClearNoticeAndNothingWritten) {
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;
    const PacketCase& c = GetParam();
    RuntimeFolder folder;
    const std::string file = folder.file("packet.cds");
    WriteFile(file, c.packet());
    const ChildResult r =
        RunPosHost(folder, HeadlessArgs(file, "{Enter}", {"--trace", "--grace", "1"}));
    ExpectRefused(r, folder, c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPacket, ::testing::ValuesIn(PacketCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// --- the parameters file ----------------------------------------------------------------------

namespace {

void WriteParameters(const std::string& path, bool withTipoDisp, bool withRecord) {
    TClientDataSet table(nullptr);
    table.FieldDefs().Add("DisplayOK", ftBoolean);
    if (withTipoDisp) table.FieldDefs().Add("IDTIPODISP", ftString, 1);
    table.FieldDefs().Add("IDESQUEMA", ftString, 10);
    table.CreateDataSet();
    if (withRecord) {
        table.Append();
        table.FieldByName("DisplayOK").SetAsBoolean(true);
        if (withTipoDisp) table.FieldByName("IDTIPODISP").SetAsString("1");
        table.FieldByName("IDESQUEMA").SetAsString("2");
        table.Post();
    }
    table.SaveToFile(path.c_str());
}

}  // namespace

class BadParameters : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingPieces();
        if (!missing.empty()) GTEST_SKIP() << missing;
        WriteFile(folder.file("packet.json"), ThreeCurrenciesJson);
    }
    ChildResult Run(const std::string& keys) {
        return RunPosHost(
            folder, HeadlessArgs(folder.file("packet.json"), keys, {"--trace", "--grace", "1"}));
    }
    RuntimeFolder folder;
};

TEST_F(BadParameters, RandomBytesAreRefusedNamingTheFile) {
    std::mt19937 random(20240607);
    std::string noise(300, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    WriteFile(folder.file("PARAMETROSQLA.CDS"), noise);
    ExpectRefused(Run("{Enter}"), folder, {"PARAMETROSQLA.CDS"});
}

TEST_F(BadParameters, AFileLackingAFieldIsRefusedNamingTheField) {
    WriteParameters(folder.file("PARAMETROSQLA.CDS"), false, true);
    ExpectRefused(Run("{Enter}"), folder, {"IDTIPODISP"});
}

TEST_F(BadParameters, AFileWithoutRecordsIsNoErrorAndTheSchemeStaysEmpty) {
    WriteParameters(folder.file("PARAMETROSQLA.CDS"), true, false);
    const ChildResult r = Run(ConfirmingKeys({7, 8, 9}));
    ASSERT_EQ(r.exitStatus, 0) << r.describe();
    const auto calls = TraceLines(r.err, "Mensagem");
    ASSERT_EQ(calls.size(), 1u) << r.err;  // the question alone
    EXPECT_EQ(calls[0]["tipo"], 1);
    EXPECT_EQ(calls[0]["idEsquema"], "");
    EXPECT_EQ(SortedRates(folder.rateFile()), (std::vector<double>{7, 8, 9}));
}

// --- input that would take more memory than there is -------------------------------------------

namespace {

// Under AddressSanitizer a limit on the address space breaks the sanitizer's own shadow memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSpaceLimitWorks = false;
#else
constexpr bool AddressSpaceLimitWorks = true;
#endif
#else
constexpr bool AddressSpaceLimitWorks = true;
#endif

// A packet of the payment-type layout holding `times` copies of one record that `fill` sets.
std::string RepeatedRecord(std::uint32_t times, const std::function<void(TClientDataSet&)>& fill) {
    TClientDataSet table(nullptr);
    for (const TLayoutField& f : TRecordLayout::RecebimentoLayout().Fields())
        table.FieldDefs().Add(f.name, f.type, f.size);
    table.CreateDataSet();
    table.Append();
    fill(table);
    table.Post();
    const Bytes one = table.Data().AsBytes();
    const std::size_t countAt = Descriptor(one, "");
    Bytes b(one.begin(), one.begin() + static_cast<long>(countAt) + 4);
    Put32(b, countAt, times);
    const Bytes record(one.begin() + static_cast<long>(countAt) + 4, one.end() - 4);
    b.reserve(b.size() + record.size() * times + 4);
    for (std::uint32_t i = 0; i < times; ++i) b.insert(b.end(), record.begin(), record.end());
    b.resize(b.size() + 4);
    Put32(b, 6, static_cast<std::uint32_t>(b.size()));
    Reseal(b);
    return AsText(b);
}

struct HungryCase {
    const char* what;
    bool asParameters;  // the parameters file, else the payment-type packet
    std::function<std::string()> bytes;
    const char* message;  // a fragment of the notice, UTF-8
};

// 8 MB of empty records would take 2.4 GB: refused from the record count alone. 30 MB of
// records of one 15-letter name stay within what their bytes justify, and take more memory
// than the limit leaves (some 300 MB, packed in the dataset): the reader runs out, and says so.
const HungryCase HungryCases[] = {
    {"empty records in the packet", false,
     [] { return RepeatedRecord(2'000'000, [](TClientDataSet&) {}); }, "MiB de memória"},
    {"empty records in the parameters file", true,
     [] { return RepeatedRecord(2'000'000, [](TClientDataSet&) {}); }, "MiB de memória"},
    {"dense records in the packet", false,
     [] {
         return RepeatedRecord(1'400'000, [](TClientDataSet& t) {
             t.FieldByName("NMTIPORECE").SetAsString("ABCDEFGHIJKLMNO");
         });
     },
     "memória insuficiente"},
    {"dense records in the parameters file", true,
     [] {
         return RepeatedRecord(1'400'000, [](TClientDataSet& t) {
             t.FieldByName("NMTIPORECE").SetAsString("ABCDEFGHIJKLMNO");
         });
     },
     "memória insuficiente"},
};

}  // namespace

class MemoryHungryInput : public ::testing::TestWithParam<HungryCase> {};

TEST_P(MemoryHungryInput, UnderAMemoryLimitIsANoticeNotAnAbort) {
    const std::string missing = MissingPieces();
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!AddressSpaceLimitWorks)
        GTEST_SKIP() << "a limit on the address space and AddressSanitizer exclude each other";
    const HungryCase& c = GetParam();
    RuntimeFolder folder;
    std::string packet = folder.file("packet.json");
    if (c.asParameters) {
        WriteFile(packet, ThreeCurrenciesJson);
        WriteFile(folder.file("PARAMETROSQLA.CDS"), c.bytes());
    } else {
        packet = folder.file("packet.cds");
        WriteFile(packet, c.bytes());
    }
    // 192 MiB of address space: nearly twice what a capture needs (a headless capture runs in
    // 100), well under what the dense input asks. The room beyond the capture's own matters: after
    // the reader has run out, the notice's text may need a new thread of the text library (an 8 MiB
    // stack), and a thread that cannot be made aborts the process instead of showing the notice.
    std::vector<std::string> argv = {"/bin/sh", "-c", "ulimit -v 196608 && exec \"$0\" \"$@\"",
                                     folder.posHost()};
    for (const std::string& a : HeadlessArgs(packet, "{Enter}", {"--trace", "--grace", "1"}))
        argv.push_back(a);
    ChildProcess::Options o = PosHostEnvironment("");
    o.workDir = folder.path();
    const ChildResult r = ChildProcess::Run(argv, o, RunLimit);
    ExpectRefused(r, folder, {c.message});
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryHungryInput, ::testing::ValuesIn(HungryCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
