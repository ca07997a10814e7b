#pragma once
// Raised for a package that cannot be loaded, initialised or unloaded.
#include "platform/rtl/Exception.h"

class EPackageError : public Exception {
public:
    using Exception::Exception;
    ~EPackageError() override;
};
