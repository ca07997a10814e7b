#include "apps/pos-host/PacketFile.h"

#include <algorithm>
#include <cstring>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/InputFile.h"
#include "apps/pos-host/JsonReader.h"
#include "apps/pos-host/PosHostTexts.h"
#include "data/TRecordLayout.h"
#include "platform/db/DataPacket.h"
#include "platform/db/TClientDataSet.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

namespace poshost {
namespace {

[[noreturn]] void Fail(const char* templ, std::initializer_list<std::string> args) {
    throw EUsageError::FromUtf8(FormatUtf8(templ, args));
}

// The number of characters of a UTF-8 text, for the message about a text that is too long.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The payment-type columns once per process: the packet's field descriptors exactly as the data
// library writes them (labels, widths), and their names upper-cased.
struct Columns {
    std::vector<db::PacketField> fields;
    std::vector<std::string> upper;

    // The column of a key, without regard to ASCII case, `guess` tried first; fields.size()
    // when there is none.
    std::size_t Find(std::string_view key, std::size_t guess) const {
        if (guess < upper.size() && Is(key, guess)) return guess;
        for (std::size_t i = 0; i < upper.size(); ++i)
            if (Is(key, i)) return i;
        return fields.size();
    }
    // "CDFILIAL, CDTIPORECE, ...": the names in the packet's order.
    std::string NameList() const {
        std::string list;
        for (const db::PacketField& f : fields) list += (list.empty() ? "" : ", ") + f.name;
        return list;
    }
    bool Is(std::string_view key, std::size_t column) const {
        const std::string& name = upper[column];
        if (name.size() != key.size()) return false;
        if (std::memcmp(name.data(), key.data(), key.size()) == 0) return true;  // as a rule
        return std::equal(key.begin(), key.end(), name.begin(),
                          [](char k, char u) { return AsciiUpper(k) == u; });
    }

    static const Columns& Recebimento() {
        static const Columns columns = [] {
            TClientDataSet empty(nullptr);
            TRecordLayout::RecebimentoLayout().DefineFields(empty);
            empty.CreateDataSet();
            const OleVariant packet = empty.Data();
            const OleVariant::Bytes& bytes = packet.AsBytes();
            Columns c;
            c.fields = db::DataPacket::Decode(bytes.data(), bytes.size()).fields;
            for (const db::PacketField& f : c.fields) {
                std::string name = f.name;
                for (char& ch : name) ch = AsciiUpper(ch);
                c.upper.push_back(std::move(name));
            }
            return c;
        }();
        return columns;
    }
};

// The records of an array of objects. The packet announces its record count before the records,
// so the count comes first: each '{' one level inside the outer array, strings skipped. On a
// valid document that is exactly the records the parser will meet; on a broken one the parser
// stops at the fault before it could meet more.
std::size_t CountRecords(const std::string& json) {
    std::size_t count = 0;
    int depth = 0;
    const char* p = json.data();
    const char* const end = p + json.size();
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            // To the quote that closes the text: the next one after an even run of backslashes.
            for (;;) {
                const auto* quote = static_cast<const char*>(
                    std::memchr(p, '"', static_cast<std::size_t>(end - p)));
                if (quote == nullptr) return count;
                std::size_t backslashes = 0;
                while (quote - backslashes > p &&
                       quote[-1 - static_cast<long>(backslashes)] == '\\')
                    ++backslashes;
                p = quote + 1;
                if (backslashes % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            if (c == '{' && depth == 1) ++count;
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return count;
}

// Streams the records of the document into the packet writer: nothing of the document is kept
// but the record being read. Every fault is an EUsageError at once, naming the record and field.
class RecordReader final : public JsonHandler {
public:
    RecordReader(const std::string& where, const Columns& columns, db::DataPacket::Writer& writer)
        : m_where(where),
          m_columns(columns),
          m_writer(writer),
          m_record(columns.fields.size()),
          m_seen(columns.fields.size(), false) {}

    void Null() override { atValue(); }
    void Boolean(bool) override { wrongKind(); }
    void Number(double value) override {
        atValue();
        if (m_column->type == ftString)
            Fail(texts::JsonNotText, {m_where, recordNumber(), m_column->name});
        m_record[m_columnIndex] = value;
    }
    void String(std::string_view utf8) override {
        atValue();
        if (m_column->type != ftString)
            Fail(texts::JsonNotNumber, {m_where, recordNumber(), m_column->name});
        AnsiString ansi;
        try {
            ansi = Utf8ToAnsi(utf8);
        } catch (const EConvertError& e) {
            Fail(texts::JsonNotAnsi, {m_where, recordNumber(), m_column->name, MessageUtf8(e)});
        }
        if (static_cast<int>(ansi.size()) > m_column->size)
            Fail(texts::JsonTooLong,
                 {m_where, recordNumber(), m_column->name, QuotedSliceUtf8(utf8),
                  std::to_string(Utf8Length(utf8)), std::to_string(m_column->size)});
        m_record[m_columnIndex] = std::move(ansi);
    }

    void StartObject() override {
        if (m_depth == 0) Fail(texts::JsonNotArray, {m_where});
        if (m_depth == 2) wrongKind();
        ++m_number;
        std::fill(m_record.begin(), m_record.end(), db::FieldValue());
        std::fill(m_seen.begin(), m_seen.end(), false);
        m_keys = 0;
        m_depth = 2;
    }
    void Key(std::string_view name) override {
        // Records name their fields in one order as a rule: the column of the key in this place
        // in the record before is the first one tried.
        const std::size_t place = m_keys++;
        if (place >= m_order.size()) m_order.push_back(m_columns.fields.size());
        const std::size_t found = m_columns.Find(name, m_order[place]);
        if (found == m_columns.fields.size())
            Fail(texts::JsonUnknownField,
                 {m_where, recordNumber(), QuotedSliceUtf8(name), m_columns.NameList()});
        m_order[place] = found;
        m_columnIndex = found;
        m_column = &m_columns.fields[m_columnIndex];
        if (m_seen[m_columnIndex])
            Fail(texts::JsonRepeatedField, {m_where, recordNumber(), m_column->name});
        m_seen[m_columnIndex] = true;
    }
    void EndObject() override {
        m_writer.Add(m_record);
        m_depth = 1;
    }
    void StartArray() override {
        if (m_depth != 0) wrongKind();
        m_depth = 1;
    }
    void EndArray() override { m_depth = 0; }

private:
    std::string recordNumber() const { return std::to_string(m_number); }

    // A value where a record or the outer array belongs is the document's fault; inside a
    // record it is the value of the field just named.
    void atValue() const {
        if (m_depth == 0) Fail(texts::JsonNotArray, {m_where});
        if (m_depth == 1) Fail(texts::JsonNotObject, {m_where, std::to_string(m_number + 1)});
    }
    [[noreturn]] void wrongKind() const {
        atValue();
        Fail(m_column->type == ftString ? texts::JsonNotText : texts::JsonNotNumber,
             {m_where, recordNumber(), m_column->name});
    }

    const std::string& m_where;
    const Columns& m_columns;
    db::DataPacket::Writer& m_writer;
    std::vector<db::FieldValue> m_record;
    int m_depth = 0;  // 0 outside the outer array, 1 between records, 2 inside one
    int m_number = 0;
    std::vector<bool> m_seen;
    std::size_t m_columnIndex = 0;
    std::size_t m_keys = 0;            // keys met so far in this record
    std::vector<std::size_t> m_order;  // the column of each place in the record before
    const db::PacketField* m_column = nullptr;
};

}  // namespace

OleVariant PacketFromJson(const std::string& json, const std::string& where) {
    const Columns& columns = Columns::Recebimento();
    db::DataPacket::Writer writer(columns.fields, CountRecords(json));
    RecordReader reader(where, columns, writer);
    ReadJson(json, where, reader);
    return OleVariant(writer.Finish());
}

OleVariant PacketFromFile(const std::string& fileName) {
    InputFile file(fileName);
    if (file.Size() > MaxPacketFileSize)
        Fail(texts::PacketTooBig,
             {fileName, std::to_string(file.Size()), std::to_string(MaxPacketFileSize)});

    // To the end, but never past the limit, should the file grow meanwhile.
    constexpr auto limit = static_cast<std::size_t>(MaxPacketFileSize);
    std::string bytes(static_cast<std::size_t>(file.Size()) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit + 1));
        const std::size_t n = file.Read(bytes.data() + have, bytes.size() - have);
        if (n == 0) break;
        have += n;
        if (have > limit)
            Fail(texts::PacketTooBig, {fileName, std::to_string(have), std::to_string(limit)});
    }
    bytes.resize(have);

    const bool isJson =
        fileName.size() >= 5 && UpperCase(fileName.substr(fileName.size() - 5)) == ".JSON";
    if (isJson) return PacketFromJson(bytes, fileName);
    return OleVariant(OleVariant::Bytes(bytes.begin(), bytes.end()));
}
const char* SampleStoreJson() {
    // Codes out of order on purpose: the module asks in descending code order whatever order the
    // host sends. Two kinds of card and a cheque are there to show the filter at work.
    return R"([
  {"CDFILIAL": "0001", "CDTIPORECE": "001", "NMTIPORECE": "DINHEIRO", "IDTIPORECE": "1", "CDFPIMPFIS": "01", "DSIMPFISCAL": "Dinheiro"},
  {"CDFILIAL": "0001", "CDTIPORECE": "011", "NMTIPORECE": "EURO", "IDTIPORECE": "6", "CDINDICE": "EUR", "DSIMPFISCAL": "Euro"},
  {"CDFILIAL": "0001", "CDTIPORECE": "002", "NMTIPORECE": "CARTÃO DE CRÉDITO", "IDTIPORECE": "2", "VRTAXAADMI": 2.5, "VRMINCARTAO": 5, "DSIMPFISCAL": "Cartão crédito"},
  {"CDFILIAL": "0001", "CDTIPORECE": "010", "NMTIPORECE": "DOLAR AMERICANO", "IDTIPORECE": "6", "CDINDICE": "USD", "DSIMPFISCAL": "Dólar"},
  {"CDFILIAL": "0001", "CDTIPORECE": "003", "NMTIPORECE": "CARTÃO DE DÉBITO", "IDTIPORECE": "3", "VRTAXAADMI": 1.2, "DSIMPFISCAL": "Cartão débito"},
  {"CDFILIAL": "0001", "CDTIPORECE": "012", "NMTIPORECE": "PESO ARGENTINO", "IDTIPORECE": "6", "CDINDICE": "ARS", "DSIMPFISCAL": "Peso"},
  {"CDFILIAL": "0001", "CDTIPORECE": "004", "NMTIPORECE": "CHEQUE", "IDTIPORECE": "4", "DSIMPFISCAL": "Cheque"}
])";
}

OleVariant SamplePacket() {
    return PacketFromJson(SampleStoreJson(), texts::SamplePacketName);
}

}  // namespace poshost
