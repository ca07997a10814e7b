/*
 * Holds the one definition of the destructor that the header declares.
 */
#include "platform/rtl/EInOutError.h"

EInOutError::~EInOutError() = default;
