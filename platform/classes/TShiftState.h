#pragma once
// The modifier keys and mouse buttons held during an input event.
#include "platform/classes/TSet.h"

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle };
using TShiftState = TSet<TShiftStateItem>;
