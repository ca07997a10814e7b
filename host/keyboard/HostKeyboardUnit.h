#pragma once
// The keyboard-display library's unit: its initialisation selects the backend that POS_TECLADO
// names (a bad setting is reported on stderr and leaves "none"); its finalisation closes it.
#include "platform/rtl/Package.h"

extern const TPackageUnit HostKeyboardUnit;
