#pragma once
// Raised for a text that is not a number or date, a text outside code page 1252.
#include "platform/rtl/Exception.h"

class EConvertError : public Exception {
public:
    using Exception::Exception;
    ~EConvertError() override;
};
