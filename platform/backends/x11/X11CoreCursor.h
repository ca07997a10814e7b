#pragma once
// A cursor made by the core protocol's CreateGlyphCursor request, sent directly. Xlib's own
// XCreateGlyphCursor first offers every glyph cursor to the Xcursor library, which it loads
// with dlopen at the first call (two libraries, the user's resources read, an extension queried)
// just to decline a glyph pair from two fonts: milliseconds at start-up for two plain shapes.
namespace x11::detail {

// The shape `glyph` of the cursor font `font` (an X Font) with its mask, the next glyph, black
// on white. An X Cursor.
unsigned long CreateCoreGlyphCursor(struct _XDisplay* display, unsigned long font, unsigned glyph);

}  // namespace x11::detail
