#pragma once
// A mistake in what pos-host was asked to do (a bad packet file, a bad option value): printed on
// stderr and answered with exit status 2. Like every error of the system its message is 1252;
// FromUtf8 builds one from pos-host's UTF-8 texts, putting '?' for what 1252 cannot hold (a
// JSON key in any script, a path), since the message must never fail to be made, and keeps the
// UTF-8 text too, which is what the terminal is shown.
#include <string>

#include "platform/rtl/Exception.h"

namespace poshost {

class EUsageError : public Exception {
public:
    using Exception::Exception;
    ~EUsageError() override;
    static EUsageError FromUtf8(const std::string& utf8);
    // Empty when the error was made from a 1252 text.
    const std::string& Utf8() const noexcept { return m_utf8; }

private:
    std::string m_utf8;
};

// The message of a platform error, as a terminal shows it (a usage error's own UTF-8 text).
std::string MessageUtf8(const Exception& error);
// A path of the command line as the system names files (1252, converted back to UTF-8 where it
// meets the file system). EUsageError naming the option when 1252 cannot hold it: a lossy name
// would open some other file.
AnsiString PathForSystem(const std::string& utf8, const char* option);

}  // namespace poshost
