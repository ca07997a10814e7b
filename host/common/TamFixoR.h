#pragma once
#include "platform/rtl/AnsiString.h"

// The text right-aligned in exactly `width` characters, blanks on the left. A text longer than
// `width` comes back whole: a rate on screen must never lose digits, so a column may be pushed
// out of line instead. A negative width counts as 0.
AnsiString TamFixoR(const AnsiString& text, int width);
