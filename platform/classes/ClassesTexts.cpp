/*
 * Passes a template and its arguments straight to FormatText, adding nothing itself.
 */
#include "platform/classes/ClassesTexts.h"

#include "platform/rtl/SysUtils.h"

namespace classes::detail {

AnsiString Fill(const char* utf8Text, std::initializer_list<AnsiString> arguments) {
    return FormatText(utf8Text, arguments);
}

}  // namespace classes::detail
