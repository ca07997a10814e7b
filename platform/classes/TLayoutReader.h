#pragma once
// Builds a component and everything on it from a layout (TLayoutParser.h). The root's class name
// must match the published class name; every nested object is created through the class
// registry with the root as its owner, named, placed in the enclosing object
// (TComponent::SetParentComponent), stored in the published field of its name and given its
// properties in the order written. Events name published methods of the root. When all is read,
// Loaded() runs on every created component and then on the root.
//
// Errors (EReadError, naming the class, property, handler or field and the line): an unknown
// class or one that cannot be created, an unknown property, a value of the wrong kind, an unknown
// handler or one whose signature does not fit the event, a field of another class than its
// component, a duplicate name. Components created before the error stay owned by the root,
// which the caller destroys.
#include <string_view>

#include "platform/classes/TClassInfo.h"
#include "platform/classes/TLayoutObject.h"
#include "platform/classes/TPublished.h"
#include "platform/rtl/Module.h"

class TLayoutReader {
public:
    // rootClass: the registered class whose properties the root object may set (TForm for a
    // form); className: the name the layout's root must carry.
    static void Read(TComponent& root, const TClassInfo& rootClass, const AnsiString& className,
                     const TPublishedBase& published, std::string_view utf8Layout,
                     HMODULE resourceModule);
    static void Read(TComponent& root, const TClassInfo& rootClass, const AnsiString& className,
                     const TPublishedBase& published, const TLayoutObject& layout,
                     HMODULE resourceModule);
};
