#pragma once
// A mistake in what pos-host was asked to do (a bad packet file, a bad option value): printed on
// stderr and answered with exit status 2. Like every error of the system its message is 1252;
// FromUtf8 builds one from pos-host's UTF-8 texts, putting '?' for what 1252 cannot hold (a
// JSON key in any script, say), since the message must never fail to be made.
#include <string>

#include "platform/rtl/Exception.h"

namespace poshost {

class EUsageError : public Exception {
public:
    using Exception::Exception;
    ~EUsageError() override;
    static EUsageError FromUtf8(const std::string& utf8);
};

// The message of a platform error, as a terminal shows it.
std::string MessageUtf8(const Exception& error);

}  // namespace poshost
