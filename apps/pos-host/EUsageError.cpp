#include "apps/pos-host/EUsageError.h"

namespace poshost {

EUsageError::~EUsageError() = default;

EUsageError EUsageError::FromUtf8(const std::string& utf8) {
    return EUsageError(Utf8ToAnsi(utf8, TextPolicy::Replace));
}

std::string MessageUtf8(const Exception& error) {
    return AnsiToUtf8(error.Message(), TextPolicy::Replace);
}

}  // namespace poshost
