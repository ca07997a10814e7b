#pragma once
// Raised for a keyboard-display setting that is malformed or a port that cannot be opened.
#include "platform/rtl/Exception.h"

class ETecladoError : public Exception {
public:
    using Exception::Exception;
    // Out of line, so the class's type information lives once, in this library.
    ~ETecladoError() override;
};
