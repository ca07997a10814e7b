#pragma once
// The parsed form of a layout: one object with its properties, in the order written, and the
// objects nested in it.
#include <vector>

#include "platform/classes/TLayoutValue.h"
#include "platform/rtl/AnsiString.h"

struct TLayoutProperty {
    AnsiString name;  // may be dotted: "Font.Name", "Lines.Strings"
    TLayoutValue value;
    int line = 0;
};

struct TLayoutObject {
    AnsiString name;
    AnsiString className;
    int line = 0;
    std::vector<TLayoutProperty> properties;
    std::vector<TLayoutObject> children;
};
