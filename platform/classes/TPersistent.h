#pragma once
// An object whose properties the layout reader can set by name (fonts, pens, string lists) without
// being a component: it has no owner and no name, and lives inside the object that exposes it.
#include "platform/classes/TObject.h"

class TPersistent : public TObject {
public:
    TPersistent() = default;
};
