/*
 * Turns the bare templates into finished fragments for longer messages. The three helpers are
 * independent and share no state; each goes through FormatText, so what they return is already in
 * code page 1252.
 */
#include "platform/db/DbTexts.h"

#include <cstring>
#include <string>

#include "platform/db/TFieldType.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/SysUtils.h"

namespace db::detail {

AnsiString DataSetLead(const AnsiString& dataSetName) {
    return dataSetName.empty() ? AnsiString() : FormatText(texts::DataSetLead, {dataSetName});
}

AnsiString KindName(int type, int size) {
    switch (type) {
        case ftString:
            return FormatText(texts::KindSizedText, {std::to_string(size)});
        case ftInteger:
            return FormatText(texts::KindInteger);
        case ftFloat:
            return FormatText(texts::KindNumber);
        case ftDate:
            return FormatText(texts::KindDate);
        case ftBoolean:
            return FormatText(texts::KindBoolean);
        // Type codes outside the five cases are shown by number, so 42 gives "tipo 42".
        default:
            return FormatText(texts::KindOther, {std::to_string(type)});
    }
}

AnsiString SystemReason(int error) {
    const char* text = std::strerror(error);
    try {
        return Utf8ToAnsi(text);
    } catch (const EConvertError&) {
        // A system text that cannot be converted to 1252 is replaced by its number.
        return FormatText(texts::SystemError, {std::to_string(error)});
    }
}

}  // namespace db::detail
