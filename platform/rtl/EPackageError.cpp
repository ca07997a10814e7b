/*
 * Gives the virtual destructor a single definition, outside the header.
 */
#include "platform/rtl/EPackageError.h"

EPackageError::~EPackageError() = default;
