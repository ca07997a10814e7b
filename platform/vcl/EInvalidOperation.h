#pragma once
// Raised for an operation that the control's state does not allow (ShowModal of a visible form).
#include "platform/rtl/Exception.h"

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
