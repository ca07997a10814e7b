#pragma once
// Raised by the data-access library: a field or index that does not exist, an operation in the
// wrong state, a value that does not fit its field, a malformed data packet or filter expression.
// The message names the dataset, the field, the byte offset or the position involved.
#include "platform/rtl/Exception.h"

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    // Out of line, so the class's type information lives once, in this library.
    ~EDatabaseError() override;
};
