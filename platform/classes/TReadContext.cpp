/*
 * Ends a read by throwing EReadError; the line is added to the text only when above zero.
 */
#include "platform/classes/TReadContext.h"

#include "platform/classes/ClassesTexts.h"
#include "platform/classes/EReadError.h"
#include "platform/rtl/SysUtils.h"

void TReadContext::Fail(const AnsiString& message) const {
    AnsiString text = message;
    if (line > 0) text += FormatText(classes::texts::AtLine, {std::to_string(line)});
    throw EReadError(text, line);
}
