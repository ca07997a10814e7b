#pragma once
// Raised for a file that cannot be read or written.
#include "platform/rtl/Exception.h"

class EInOutError : public Exception {
public:
    using Exception::Exception;
    ~EInOutError() override;
};
