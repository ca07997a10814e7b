#pragma once
// Writes a short date format in the platform's letters ("dd/mm/yyyy") while a system's own date
// picture is read (strftime's "%d/%m/%Y" on POSIX, "dd/MM/yyyy" on Windows). Text between the
// date's parts is kept, letters in it quoted so that they are not read as format letters; the
// first separator ('/', '.', '-' or ' ') is written as "/" and becomes the DateSeparator, so that
// "%d.%m.%Y" gives "dd/mm/yyyy" with '.'.
#include <string_view>

#include "platform/rtl/AnsiString.h"

namespace rtl::detail {

class DateFormatWriter {
public:
    // Format letters of the platform ("dd", "mmm", "yyyy"), as they are.
    void Letters(std::string_view letters) { m_format += letters; }
    // One character of the text between the parts.
    void Literal(char c);
    // Text the picture quoted itself: kept whole, quoted the platform's way.
    void Quoted(const AnsiString& text);

    const AnsiString& Format() const { return m_format; }
    // The first separator written, '/' when there was none.
    char Separator() const { return m_separator != 0 ? m_separator : '/'; }

private:
    AnsiString m_format;
    char m_separator = 0;
};

}  // namespace rtl::detail
