#pragma once
// What a property setter may need while a layout is read: where images and other resources come
// from, the form being built and the line, for errors.
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"

class TComponent;

struct TReadContext {
    HMODULE resourceModule = nullptr;  // the form's resource module (images by name)
    TComponent* root = nullptr;        // the form being read
    AnsiString propertyPath;           // "lblTexto.Font.Name", for messages
    int line = 0;

    // Throws EReadError with the property's path and the line appended to the message.
    [[noreturn]] void Fail(const AnsiString& message) const;
};
