/*
 * Pads on the left: "1.25" in width 7 gets three blanks.
 */
#include "host/common/TamFixoR.h"

AnsiString TamFixoR(const AnsiString& text, int width) {
    const auto w = static_cast<AnsiString::size_type>(width < 0 ? 0 : width);
    if (text.size() >= w) return text;
    return AnsiString(w - text.size(), ' ') + text;
}
