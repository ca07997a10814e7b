/*
 * Defines the destructor out of line, so this source alone emits it.
 */
#include "platform/rtl/EConvertError.h"

EConvertError::~EConvertError() = default;
