/*
 * Stores the line beside the message and defines the destructor.
 */
#include "platform/classes/EReadError.h"

EReadError::EReadError(AnsiString message, int line)
    : Exception(std::move(message)), m_line(line) {}

EReadError::~EReadError() = default;
