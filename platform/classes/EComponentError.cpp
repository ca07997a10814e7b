/*
 * Gives the class its single out-of-line definition, the destructor.
 */
#include "platform/classes/EComponentError.h"

EComponentError::~EComponentError() = default;
