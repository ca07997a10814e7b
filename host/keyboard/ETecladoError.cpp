/*
 * Defines the keyboard-display exception's destructor, its one out-of-line member.
 */
#include "host/keyboard/ETecladoError.h"

ETecladoError::~ETecladoError() = default;
