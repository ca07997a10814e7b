// Any text given as an input script: it parses into steps or an EInputScriptError naming the
// position, never a crash; every step it gives is well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/vcl/TInputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TInputScript script = TInputScript::Parse(text);
        for (const TInputScript::Step& step : script.Steps()) {
            if (step.kind == TInputScript::Step::Kind::Click && step.target.empty()) std::abort();
            if (step.position < 1) std::abort();
        }
    } catch (const EInputScriptError&) {
    }
    return 0;
}
