/*
 * Makes usage errors from UTF-8 and picks, when an error is shown, between its kept UTF-8 text and
 * its converted 1252 message.
 */
#include "apps/pos-host/EUsageError.h"

#include "apps/pos-host/PosHostTexts.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

namespace poshost {

EUsageError::~EUsageError() = default;

EUsageError EUsageError::FromUtf8(const std::string& utf8) {
    EUsageError error(Utf8ToAnsi(utf8, TextPolicy::Replace));
    error.m_utf8 = utf8;
    return error;
}

AnsiString PathForSystem(const std::string& utf8, const char* option) {
    try {
        // Without TextPolicy::Replace, a character outside 1252 throws here.
        return Utf8ToAnsi(utf8);
    } catch (const EConvertError&) {
        throw EUsageError::FromUtf8(
            FormatUtf8(texts::PathNot1252, {option, QuotedSliceUtf8(utf8)}));
    }
}

std::string MessageUtf8(const Exception& error) {
    // A usage error with no UTF-8 text takes the conversion below, like other exceptions.
    if (const auto* usage = dynamic_cast<const EUsageError*>(&error);
        usage && !usage->Utf8().empty())
        return usage->Utf8();
    return AnsiToUtf8(error.Message(), TextPolicy::Replace);
}

}  // namespace poshost
