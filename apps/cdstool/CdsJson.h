#pragma once
// cdstool's JSON form of a table, the same for reading and writing:
//   {"fields": [{"name": "CDTIPORECE", "type": "string", "size": 3, "label": "Código",
//                "visible": true, "displayWidth": 3}, ...],
//    "records": [{"CDTIPORECE": "001", "VRCOTACAO": 6.25, "DTCOTACAO": "2024-03-15", ...}, ...]}
// Types: string, float, integer, date (a "yyyy-mm-dd" text), boolean; an empty field is null.
// "size" belongs to strings only; "label", "visible" and "displayWidth" may be left out (the
// field's name, true and the default width). Reading is strict: an unknown key, type or field,
// a value of the wrong kind, a text longer than its field or outside code page 1252 is a
// CdsToolError that names the place.
#include <nlohmann/json.hpp>

#include "platform/db/TClientDataSet.h"

class CdsJson {
public:
    using Json = nlohmann::ordered_json;

    static Json ToJson(TClientDataSet& dataSet);
    // Opens `dataSet` (closed, without declared fields) with the document's fields and records.
    static void FromJson(const Json& document, TClientDataSet& dataSet);
};
