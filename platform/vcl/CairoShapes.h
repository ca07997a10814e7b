#pragma once
// The few cairo steps that the canvas and the drawn controls above it share: a TColor as a cairo
// source or gradient stop, and the paths of a rounded rectangle and an ellipse. They work on a
// context the caller owns; saving and restoring its state is the caller's.
//
// Beware: a TColor is taken as it is. A system colour (clBtnFace ...) must be resolved with
// ColorToRGB first, or its index bits are read as red, green and blue.
#include <cairo.h>

#include "platform/vcl/TColor.h"

namespace vcl::detail {

void SetSourceColor(cairo_t* cr, TColor color);
void AddColorStop(cairo_pattern_t* pattern, double offset, TColor color);

// A new closed sub-path: the rectangle x1..x2, y1..y2 with its corners cut by ellipses of radii
// rx and ry (each at most half the side), or the plain rectangle when either radius is not above
// zero.
void RoundRectPath(cairo_t* cr, double x1, double y1, double x2, double y2, double rx, double ry);
// A new sub-path: the ellipse inside x1..x2, y1..y2; nothing for an empty box.
void EllipsePath(cairo_t* cr, double x1, double y1, double x2, double y2);

}  // namespace vcl::detail
