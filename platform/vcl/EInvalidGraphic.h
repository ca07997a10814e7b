#pragma once
// Raised for picture data that cannot be decoded.
#include "platform/rtl/Exception.h"

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
