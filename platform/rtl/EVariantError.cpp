/*
 * Places the destructor's only definition here instead of in each user.
 */
#include "platform/rtl/EVariantError.h"

EVariantError::~EVariantError() = default;
