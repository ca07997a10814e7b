/*
 * With the destructor defined here, the vtable is emitted here too.
 */
#include "platform/db/EDatabaseError.h"

EDatabaseError::~EDatabaseError() = default;
