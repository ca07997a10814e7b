#include "platform/backends/x11/X11CoreCursor.h"

// Xlib's internals, for the request macros; kept to this file, since they define many macros.
#include <X11/Xlibint.h>

namespace x11::detail {

// The parameter is named dpy: Xlib's request macros refer to it by that name.
unsigned long CreateCoreGlyphCursor(Display* dpy, unsigned long font, unsigned glyph) {
    LockDisplay(dpy);
    xCreateGlyphCursorReq* request = nullptr;
    GetReq(CreateGlyphCursor, request);
    const XID cursor = XAllocID(dpy);
    request->cid = static_cast<CARD32>(cursor);
    request->source = static_cast<CARD32>(font);
    request->mask = static_cast<CARD32>(font);
    request->sourceChar = static_cast<CARD16>(glyph);
    request->maskChar = static_cast<CARD16>(glyph + 1);
    request->foreRed = request->foreGreen = request->foreBlue = 0;
    request->backRed = request->backGreen = request->backBlue = 0xFFFF;
    UnlockDisplay(dpy);
    SyncHandle();
    return cursor;
}

}  // namespace x11::detail
