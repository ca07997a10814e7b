/*
 * Picks the text that names a value's kind in error messages, with each case fetching its own
 * text.
 */
#include "platform/classes/TLayoutValue.h"

#include "platform/classes/ClassesTexts.h"
#include "platform/rtl/SysUtils.h"

AnsiString TLayoutValue::KindName(Kind kind) {
    namespace texts = classes::texts;
    switch (kind) {
        case Kind::Integer:
            return FormatText(texts::KindInteger);
        case Kind::String:
            return FormatText(texts::KindText);
        case Kind::Identifier:
            return FormatText(texts::KindIdentifier);
        case Kind::Set:
            return FormatText(texts::KindSet);
        case Kind::List:
            return FormatText(texts::KindList);
    }
    // Reached only when the value is none of the enumerators, so a message still gets a text.
    return FormatText(texts::KindUnknown);
}
