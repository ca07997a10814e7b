/*
 * Supplies the destructor once, so that including files only refer to it.
 */
#include "platform/rtl/EResNotFound.h"

EResNotFound::~EResNotFound() = default;
