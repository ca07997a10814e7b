#pragma once
// Raised for a variant asked for a kind of value it does not hold.
#include "platform/rtl/Exception.h"

class EVariantError : public Exception {
public:
    using Exception::Exception;
    ~EVariantError() override;
};
