#pragma once
// A window icon: a picture that forms hand to the window system (_NET_WM_ICON on X11).
#include "platform/vcl/TBitmap.h"

class TIcon : public TBitmap {
public:
    TIcon() = default;
};
