/*
 * Builds the format one piece at a time, appending each to m_format.
 */
#include "platform/rtl/DateFormatWriter.h"

namespace rtl::detail {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void DateFormatWriter::Literal(char c) {
    if (IsLetter(c)) {
        m_format += '"';
        m_format += c;
        m_format += '"';
        return;
    }
    // Only the first separator is replaced: after "dd.mm", with '.' chosen, a later '-' is copied
    // as it is.
    if (m_separator == 0 && (c == '/' || c == '.' || c == '-' || c == ' ')) m_separator = c;
    m_format += (c == m_separator) ? '/' : c;
}

void DateFormatWriter::Quoted(const AnsiString& text) {
    if (text.empty()) return;
    m_format += '"';
    m_format += text;
    m_format += '"';
}

}  // namespace rtl::detail
