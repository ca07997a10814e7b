// Any text given as a layout: the parser answers with an object tree or an EReadError, never a
// crash or an unbounded recursion; a tree it accepts is then read into components (the base
// component class, which layouts may nest and give a Tag), where every error is an EReadError too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/classes/EReadError.h"
#include "platform/classes/TClassRegistry.h"
#include "platform/classes/TLayoutParser.h"
#include "platform/classes/TLayoutReader.h"
#include "platform/classes/TPublished.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TLayoutObject layout;
    try {
        layout = TLayoutParser::Parse(text);
    } catch (const EReadError&) {
        return 0;
    }
    static const TPublished<TComponent> published;
    TComponent root(nullptr);
    try {
        TLayoutReader::Read(root, *FindClass("TComponent"), layout.className, published, layout,
                            nullptr);
    } catch (const EReadError&) {
    }
    return 0;
}
