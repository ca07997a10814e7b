#include "apps/pos-host/PacketFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/PosHostTexts.h"
#include "data/TRecordLayout.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/SysUtils.h"

namespace poshost {
namespace {

[[noreturn]] void Fail(const char* templ, std::initializer_list<std::string> args) {
    throw EUsageError::FromUtf8(PosHostText(templ, args));
}

const TLayoutField* FindColumn(const TRecordLayout& layout, const std::string& key) {
    const AnsiString upper = UpperCase(key);
    for (const TLayoutField& f : layout.Fields())
        if (UpperCase(f.name) == upper)
            return &f;
    return nullptr;
}

// The number of characters of a UTF-8 text, for the message about a text that is too long.
std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

}  // namespace

OleVariant PacketFromJson(const std::string& json, const std::string& where) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {  // parse_error, and out_of_range for 1e400
        Fail(texts::JsonSyntax, {where, e.what()});
    }
    if (!doc.is_array())
        Fail(texts::JsonNotArray, {where});

    const TRecordLayout& layout = TRecordLayout::RecebimentoLayout();
    TClientDataSet table(nullptr);
    layout.DefineFields(table);
    table.CreateDataSet();

    int number = 0;
    for (const nlohmann::json& record : doc) {
        ++number;
        const std::string n = std::to_string(number);
        if (!record.is_object())
            Fail(texts::JsonNotObject, {where, n});
        table.Append();
        std::set<AnsiString> seen;
        for (const auto& [key, value] : record.items()) {
            const TLayoutField* column = FindColumn(layout, key);
            if (!column)
                Fail(texts::JsonUnknownField, {where, n, key});
            if (!seen.insert(column->name).second)
                Fail(texts::JsonRepeatedField, {where, n, column->name});
            if (value.is_null())
                continue;
            TField& field = table.FieldByName(column->name);
            if (column->type == ftString) {
                if (!value.is_string())
                    Fail(texts::JsonNotText, {where, n, column->name});
                const std::string& utf8 = value.get_ref<const std::string&>();
                AnsiString ansi;
                try {
                    ansi = Utf8ToAnsi(utf8);
                } catch (const EConvertError& e) {
                    Fail(texts::JsonNotAnsi, {where, n, column->name, MessageUtf8(e)});
                }
                if (static_cast<int>(ansi.size()) > column->size)
                    Fail(texts::JsonTooLong, {where, n, column->name, utf8, std::to_string(Utf8Length(utf8)),
                                              std::to_string(column->size)});
                field.SetAsString(ansi);
            } else {
                if (!value.is_number())
                    Fail(texts::JsonNotNumber, {where, n, column->name});
                field.SetAsFloat(value.get<double>());
            }
        }
        table.Post();
    }
    return table.Data();
}

OleVariant PacketFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        Fail(texts::CannotRead, {fileName, std::strerror(errno)});
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        Fail(texts::CannotRead, {fileName, std::strerror(errno)});
    const bool isJson = fileName.size() >= 5 && UpperCase(fileName.substr(fileName.size() - 5)) == ".JSON";
    if (isJson)
        return PacketFromJson(bytes, fileName);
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
    return PacketFromJson(SampleStoreJson(), "amostra");
}

}  // namespace poshost
