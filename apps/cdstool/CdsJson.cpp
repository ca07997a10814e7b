#include "apps/cdstool/CdsJson.h"

#include <cmath>
#include <set>

#include "apps/cdstool/CdsToolError.h"
#include "apps/cdstool/CdsValueText.h"
#include "platform/db/EDatabaseError.h"
#include "platform/rtl/Exception.h"

namespace {

using Json = CdsJson::Json;

std::string where(std::size_t index, const std::string& what) {
    return what + " " + std::to_string(index + 1);
}

void onlyKeys(const Json& object, const std::set<std::string>& allowed, const std::string& place) {
    for (const auto& [key, value] : object.items()) {
        if (!allowed.count(key)) throw CdsToolError(place + ": chave desconhecida \"" + key + "\"");
    }
}

struct FieldColumn {
    std::string name;  // UTF-8, as in the document
    TFieldType type;
};

}  // namespace

Json CdsJson::ToJson(TClientDataSet& ds) {
    Json fields = Json::array();
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        Json field = Json::object();
        field["name"] = CdsValueText::ToUtf8(f.FieldName());
        field["type"] = FieldTypeName(f.DataType());
        if (f.DataType() == ftString) field["size"] = f.Size();
        field["label"] = CdsValueText::ToUtf8(f.DisplayLabel());
        field["visible"] = f.Visible();
        field["displayWidth"] = f.DisplayWidth();
        fields.push_back(std::move(field));
    }
    Json records = Json::array();
    std::size_t index = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++index) {
        Json record = Json::object();
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const TField& f = ds.Fields(i);
            const std::string name = CdsValueText::ToUtf8(f.FieldName());
            if (f.IsNull()) {
                record[name] = nullptr;
                continue;
            }
            switch (f.DataType()) {
                case ftString:
                    record[name] = CdsValueText::ToUtf8(f.AsString());
                    break;
                case ftInteger:
                    record[name] = f.AsInteger();
                    break;
                case ftBoolean:
                    record[name] = f.AsBoolean();
                    break;
                case ftDate:
                    record[name] = CdsValueText::Date(f.AsDateTime());
                    break;
                case ftFloat: {
                    const double v = f.AsFloat();
                    if (!std::isfinite(v)) {
                        throw CdsToolError(where(index, "registro") + ", campo " + name +
                                           ": o número " + CdsValueText::Number(v) +
                                           " não tem forma em JSON");
                    }
                    record[name] = v;
                    break;
                }
                default:
                    record[name] = nullptr;
            }
        }
        records.push_back(std::move(record));
    }
    Json document = Json::object();
    document["fields"] = std::move(fields);
    document["records"] = std::move(records);
    return document;
}

void CdsJson::FromJson(const Json& document, TClientDataSet& ds) {
    if (!document.is_object()) throw CdsToolError("o documento não é um objeto JSON");
    onlyKeys(document, {"fields", "records"}, "documento");
    if (!document.contains("fields") || !document["fields"].is_array() ||
        document["fields"].empty()) {
        throw CdsToolError("documento: \"fields\" deve ser uma lista não vazia de campos");
    }
    if (document.contains("records") && !document["records"].is_array())
        throw CdsToolError("documento: \"records\" deve ser uma lista");

    std::vector<FieldColumn> columns;
    const Json& fields = document["fields"];
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Json& f = fields[i];
        std::string place = where(i, "campo");
        if (!f.is_object()) throw CdsToolError(place + ": deve ser um objeto");
        if (!f.contains("name") || !f["name"].is_string())
            throw CdsToolError(place + ": falta \"name\"");
        const std::string name = f["name"].get<std::string>();
        place += " (" + name + ")";
        onlyKeys(f, {"name", "type", "size", "label", "visible", "displayWidth"}, place);
        if (!f.contains("type") || !f["type"].is_string())
            throw CdsToolError(place + ": falta \"type\"");
        const std::string typeName = f["type"].get<std::string>();
        const TFieldType type = FieldTypeFromName(typeName);
        if (type == ftUnknown) {
            throw CdsToolError(place + ": tipo desconhecido \"" + typeName +
                               "\" (string, float, integer, date ou boolean)");
        }
        int size = 0;
        if (type == ftString) {
            if (!f.contains("size") || !f["size"].is_number_integer())
                throw CdsToolError(place + ": um campo string precisa de \"size\"");
            const auto s = f["size"].get<std::int64_t>();
            if (s < 1 || s > 8192)
                throw CdsToolError(place + ": tamanho impossível " + std::to_string(s));
            size = static_cast<int>(s);
        } else if (f.contains("size")) {
            throw CdsToolError(place + ": \"size\" só vale para campos string");
        }
        try {
            TFieldDef& def = ds.FieldDefs().Add(CdsValueText::ToAnsi(name, place), type, size);
            if (f.contains("label")) {
                if (!f["label"].is_string())
                    throw CdsToolError(place + ": \"label\" deve ser um texto");
                const AnsiString label = CdsValueText::ToAnsi(f["label"].get<std::string>(), place);
                if (label.size() > 255)
                    throw CdsToolError(place + ": rótulo com mais de 255 caracteres");
                def.SetDisplayLabel(label);
            }
            if (f.contains("visible")) {
                if (!f["visible"].is_boolean())
                    throw CdsToolError(place + ": \"visible\" deve ser true ou false");
                def.SetVisible(f["visible"].get<bool>());
            }
            if (f.contains("displayWidth")) {
                const Json& w = f["displayWidth"];
                if (!w.is_number_integer() || w.get<std::int64_t>() < 0 ||
                    w.get<std::int64_t>() > 65535) {
                    throw CdsToolError(place +
                                       ": \"displayWidth\" deve ser um inteiro de 0 a 65535");
                }
                def.SetDisplayWidth(static_cast<int>(w.get<std::int64_t>()));
            }
        } catch (const Exception& e) {
            throw CdsToolError(place + ": " + CdsValueText::ToUtf8(e.Message()));
        }
        columns.push_back({name, type});
    }

    try {
        ds.CreateDataSet();
    } catch (const Exception& e) {
        throw CdsToolError(CdsValueText::ToUtf8(e.Message()));
    }
    if (!document.contains("records")) return;
    const Json& records = document["records"];
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Json& record = records[r];
        const std::string place = where(r, "registro");
        if (!record.is_object()) throw CdsToolError(place + ": deve ser um objeto");
        for (const auto& [key, value] : record.items()) {
            bool known = false;
            for (const FieldColumn& s : columns) known = known || s.name == key;
            if (!known) throw CdsToolError(place + ": campo desconhecido \"" + key + "\"");
        }
        ds.Append();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const FieldColumn& column = columns[i];
            if (!record.contains(column.name)) continue;
            const Json& v = record[column.name];
            if (v.is_null()) continue;
            const std::string at = place + ", campo " + column.name;
            TField& field = ds.Fields(static_cast<int>(i));
            const auto wrong = [&](const char* expected) {
                return CdsToolError(at + ": esperado " + expected + ", encontrado " + v.dump());
            };
            try {
                switch (column.type) {
                    case ftString:
                        if (!v.is_string()) throw wrong("um texto");
                        if (v.get<std::string>().empty()) break;
                        field.SetAsString(CdsValueText::ToAnsi(v.get<std::string>(), at));
                        break;
                    case ftFloat:
                        if (!v.is_number()) throw wrong("um número");
                        field.SetAsFloat(v.get<double>());
                        break;
                    case ftInteger:
                        if (!v.is_number_integer() ||
                            (v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX)) {
                            throw wrong("um inteiro");
                        }
                        field.SetAsInteger(v.get<std::int64_t>());
                        break;
                    case ftDate:
                        if (!v.is_string()) throw wrong("uma data \"aaaa-mm-dd\"");
                        try {
                            field.SetAsDateTime(CdsValueText::ParseDate(v.get<std::string>()));
                        } catch (const CdsToolError& e) {
                            throw CdsToolError(at + ": " + e.what());
                        }
                        break;
                    case ftBoolean:
                        if (!v.is_boolean()) throw wrong("true ou false");
                        field.SetAsBoolean(v.get<bool>());
                        break;
                    default:
                        break;
                }
            } catch (const Exception& e) {
                throw CdsToolError(at + ": " + CdsValueText::ToUtf8(e.Message()));
            }
        }
        ds.Post();
    }
}
