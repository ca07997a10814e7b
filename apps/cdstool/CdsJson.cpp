/*
 * Converts a table to a JSON document and back. Writing describes the fields first, then moves the
 * table's own cursor from the first record to the end, so the caller's position is lost. Reading
 * has stages that depend on one another: each field description is checked and declared in
 * FieldDefs, CreateDataSet opens the table on them, and records are then appended and posted one
 * by one. Faults found in the document leave as CdsToolError, and a reading that stops halfway
 * leaves the table with what was declared or posted until then.
 */
#include "apps/cdstool/CdsJson.h"

#include <cmath>
#include <set>

#include "apps/cdstool/CdsToolError.h"
#include "apps/cdstool/CdsToolTexts.h"
#include "apps/cdstool/CdsValueText.h"
#include "platform/db/EDatabaseError.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

namespace {

using Json = CdsJson::Json;
namespace texts = cdstool::texts;

// The 1-based place of an element: a FieldAt or RecordAt text.
std::string where(std::size_t index, const char* place) {
    // Index 0 with RecordAt gives "registro 1".
    return FormatUtf8(place, {std::to_string(index + 1)});
}

// The arguments fill %1, %2 and so on in their order. As it does not return, the code after a
// check may rely on what was checked.
[[noreturn]] void fail(const char* templ, std::initializer_list<std::string> args) {
    throw CdsToolError(FormatUtf8(templ, args));
}

// Stops at the first key that is not allowed. Callers make sure beforehand that `object` is a JSON
// object.
void onlyKeys(const Json& object, const std::set<std::string>& allowed, const std::string& place) {
    for (const auto& [key, value] : object.items()) {
        if (!allowed.count(key)) fail(texts::UnknownKey, {place, QuotedSliceUtf8(key)});
    }
}

// What the record stage needs of a declared field. The entry at index i belongs to ds.Fields(i),
// and the name stays in UTF-8 so that it compares directly with a record's keys.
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
        // FromJson refuses a size on any other type, so writing one there would give a document
        // that cannot be read back.
        if (f.DataType() == ftString) field["size"] = f.Size();
        field["label"] = CdsValueText::ToUtf8(f.DisplayLabel());
        field["visible"] = f.Visible();
        field["displayWidth"] = f.DisplayWidth();
        fields.push_back(std::move(field));
    }
    Json records = Json::array();
    // Counts records only to name the place of a number that cannot be written.
    std::size_t index = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++index) {
        Json record = Json::object();
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const TField& f = ds.Fields(i);
            const std::string name = CdsValueText::ToUtf8(f.FieldName());
            // Comes before the type is looked at: an empty field must become null, not an empty
            // text or a zero.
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
                    // JSON has no infinity or NaN, and the JSON library would write null for them,
                    // which reads back as an empty field. An infinite VALOR in the second record
                    // stops the whole conversion with "registro 2, campo VALOR" and "inf".
                    if (!std::isfinite(v)) {
                        const std::string at =
                            FormatUtf8(texts::RecordFieldAt, {std::to_string(index + 1), name});
                        fail(texts::NumberWithoutJson, {at, CdsValueText::Number(v)});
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
    if (!document.is_object()) fail(texts::DocumentNotObject, {});
    onlyKeys(document, {"fields", "records"}, texts::Document);
    // The order counts: [] on a const object requires the key to exist, so contains is asked
    // first.
    if (!document.contains("fields") || !document["fields"].is_array() ||
        document["fields"].empty()) {
        fail(texts::NoFields, {});
    }
    // A document without records is valid and gives an open table with no rows.
    if (document.contains("records") && !document["records"].is_array())
        fail(texts::RecordsNotList, {});

    std::vector<FieldColumn> columns;
    const Json& fields = document["fields"];
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Json& f = fields[i];
        const std::string number = std::to_string(i + 1);
        // Names the field by number until its name is known: "campo 2", then "campo 2 (IDTIPO)".
        std::string place = FormatUtf8(texts::FieldAt, {number});
        if (!f.is_object()) fail(texts::NotAnObject, {place});
        if (!f.contains("name") || !f["name"].is_string()) fail(texts::NoName, {place});
        const std::string name = f["name"].get<std::string>();
        place = FormatUtf8(texts::FieldAtNamed, {number, QuotedSliceUtf8(name)});
        onlyKeys(f, {"name", "type", "size", "label", "visible", "displayWidth"}, place);
        if (!f.contains("type") || !f["type"].is_string()) fail(texts::NoType, {place});
        const std::string typeName = f["type"].get<std::string>();
        const TFieldType type = FieldTypeFromName(typeName);
        if (type == ftUnknown) {
            fail(texts::UnknownType, {place, QuotedSliceUtf8(typeName)});
        }
        int size = 0;
        if (type == ftString) {
            if (!f.contains("size") || !f["size"].is_number_integer()) fail(texts::NoSize, {place});
            // Taken in 64 bits and checked before it is narrowed: 4294967299 put straight into a
            // 32-bit int would become 3 and pass.
            const auto s = f["size"].get<std::int64_t>();
            if (s < 1 || s > 8192) fail(texts::BadSize, {place, std::to_string(s)});
            size = static_cast<int>(s);
        } else if (f.contains("size")) {
            fail(texts::SizeNotString, {place});
        }
        // Only the library's Exception is caught below. CdsToolError does not derive from it, so
        // the faults raised in here, which already name their place, pass through without getting
        // it twice.
        try {
            TFieldDef& def = ds.FieldDefs().Add(CdsValueText::ToAnsi(name, place), type, size);
            if (f.contains("label")) {
                if (!f["label"].is_string()) fail(texts::LabelNotText, {place});
                const AnsiString label = CdsValueText::ToAnsi(f["label"].get<std::string>(), place);
                // Measured after conversion, where a character is one byte: "Código" counts 6
                // here, though it has 7 bytes in UTF-8.
                if (label.size() > 255) fail(texts::LabelTooLong, {place});
                def.SetDisplayLabel(label);
            }
            if (f.contains("visible")) {
                if (!f["visible"].is_boolean()) fail(texts::VisibleNotBoolean, {place});
                def.SetVisible(f["visible"].get<bool>());
            }
            if (f.contains("displayWidth")) {
                const Json& w = f["displayWidth"];
                // The kind is tested first, since get on a text would throw an exception of the
                // JSON library that the handler below does not take.
                if (!w.is_number_integer() || w.get<std::int64_t>() < 0 ||
                    w.get<std::int64_t>() > 65535) {
                    fail(texts::BadDisplayWidth, {place});
                }
                def.SetDisplayWidth(static_cast<int>(w.get<std::int64_t>()));
            }
        } catch (const Exception& e) {
            fail(texts::AtPlace, {place, CdsValueText::ToUtf8(e.Message())});
        }
        // Added once for each declared field, in the same order; the record stage finds fields by
        // this index.
        columns.push_back({name, type});
    }

    try {
        // Needs all the field definitions in place and must precede the first Append. A failure
        // here concerns the table as a whole, so its message gets no place.
        ds.CreateDataSet();
    } catch (const Exception& e) {
        throw CdsToolError(CdsValueText::ToUtf8(e.Message()));
    }
    if (!document.contains("records")) return;
    const Json& records = document["records"];
    for (std::size_t r = 0; r < records.size(); ++r) {
        const Json& record = records[r];
        const std::string place = where(r, texts::RecordAt);
        if (!record.is_object()) fail(texts::NotAnObject, {place});
        // All keys are checked before Append, so an unknown one leaves no record half filled.
        // Names must match exactly: "valor" does not find VALOR.
        for (const auto& [key, value] : record.items()) {
            bool known = false;
            for (const FieldColumn& s : columns) known = known || s.name == key;
            if (!known) fail(texts::UnknownField, {place, QuotedSliceUtf8(key)});
        }
        ds.Append();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const FieldColumn& column = columns[i];
            // A field missing from the record is treated as null: nothing is set, and it stays as
            // Append left it.
            if (!record.contains(column.name)) continue;
            const Json& v = record[column.name];
            if (v.is_null()) continue;
            const std::string at =
                FormatUtf8(texts::RecordFieldAt, {std::to_string(r + 1), column.name});
            TField& field = ds.Fields(static_cast<int>(i));
            // Builds the error and leaves the throw to the caller. The value is shown as JSON,
            // which tells the text "12" from the number 12.
            const auto wrong = [&](const char* expected) {
                return CdsToolError(
                    FormatUtf8(texts::WrongValue, {at, expected, QuotedSliceUtf8(v.dump())}));
            };
            try {
                switch (column.type) {
                    case ftString:
                        if (!v.is_string()) throw wrong(texts::ExpectedText);
                        // An empty text is not set either, so it ends up the same as null.
                        if (v.get<std::string>().empty()) break;
                        field.SetAsString(CdsValueText::ToAnsi(v.get<std::string>(), at));
                        break;
                    case ftFloat:
                        // Whole numbers are accepted too: 6 as well as 6.25.
                        if (!v.is_number()) throw wrong(texts::ExpectedNumber);
                        field.SetAsFloat(v.get<double>());
                        break;
                    case ftInteger:
                        // 6.0 is refused, as the parser holds it as floating point. Values above
                        // INT64_MAX are held as unsigned and would turn negative in the signed get
                        // below.
                        if (!v.is_number_integer() ||
                            (v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX)) {
                            throw wrong(texts::ExpectedInteger);
                        }
                        field.SetAsInteger(v.get<std::int64_t>());
                        break;
                    case ftDate:
                        if (!v.is_string()) throw wrong(texts::ExpectedDate);
                        // ParseDate's error quotes the text but not where it stands, and the outer
                        // handler does not catch CdsToolError, so the place is added here.
                        try {
                            field.SetAsDateTime(CdsValueText::ParseDate(v.get<std::string>()));
                        } catch (const CdsToolError& e) {
                            fail(texts::AtPlace, {at, e.what()});
                        }
                        break;
                    case ftBoolean:
                        if (!v.is_boolean()) throw wrong(texts::ExpectedBoolean);
                        field.SetAsBoolean(v.get<bool>());
                        break;
                    default:
                        break;
                }
            } catch (const Exception& e) {
                fail(texts::AtPlace, {at, CdsValueText::ToUtf8(e.Message())});
            }
        }
        ds.Post();
    }
}
