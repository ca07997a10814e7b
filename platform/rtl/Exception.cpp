/*
 * Defines the virtual destructor that every derived error's destructor calls last.
 */
#include "platform/rtl/Exception.h"

Exception::~Exception() = default;
