/*
 * Keeps the destructor's body out of the files that include the header.
 */
#include "platform/rtl/EOSError.h"

EOSError::~EOSError() = default;
