#pragma once
// Raised for a component name that is not valid or not unique among its owner's components.
#include "platform/rtl/Exception.h"

class EComponentError : public Exception {
public:
    using Exception::Exception;
    // Out of line, so the class's type information lives once, in this library.
    ~EComponentError() override;
};
