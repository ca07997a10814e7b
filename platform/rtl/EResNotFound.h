#pragma once
// Raised for a resource that a module does not carry.
#include "platform/rtl/Exception.h"

class EResNotFound : public Exception {
public:
    using Exception::Exception;
    ~EResNotFound() override;
};
