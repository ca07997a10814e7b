#pragma once
// Raised for an index outside a string list.
#include "platform/rtl/Exception.h"

class EStringListError : public Exception {
public:
    using Exception::Exception;
};
