#pragma once
// Raised for a failed call of the operating system.
#include "platform/rtl/Exception.h"

class EOSError : public Exception {
public:
    using Exception::Exception;
    ~EOSError() override;
};
