#pragma once
// The root of the platform's class tree: everything that events pass as their sender.
#include "platform/rtl/AnsiString.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The dynamic class's own name without namespaces ("TLabel", "TfrmOutrasMoedas"), taken from
    // the type information, so every class has one without declaring it.
    AnsiString ClassName() const;
};
