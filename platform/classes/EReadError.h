#pragma once
// Raised while reading a layout: the message names what was wrong (the class, the property, the
// handler, the character) and the line of the layout text where it stands.
#include "platform/rtl/Exception.h"

class EReadError : public Exception {
public:
    using Exception::Exception;
    // Out of line, so the class's type information lives once, in this library.
    ~EReadError() override;
    EReadError(AnsiString message, int line);
    // 1-based line of the layout text; 0 when the error is not tied to a line.
    int Line() const noexcept { return m_line; }

private:
    int m_line = 0;
};
