// The library's streamable classes, registered when the library is loaded, and its unit. Their
// base classes are the UI library's: asked for first, whatever order the initialisers run in.
#include "host/common/HostCommonUnit.h"

#include <cstdio>
#include <exception>

#include "host/common/HostCommonTextos.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TBlendedShape.h"
#include "host/common/TMessages.h"
#include "platform/classes/TClassRegistry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/VclRegistration.h"

namespace hostcommon::detail {
namespace {

void registra() {
    RegisterVclClasses();
    RegisterClass<TBlendedShape, TGraphicControl>("TBlendedShape")
        .Property("Shape", &TBlendedShape::SetShape)
        .Nested("Pen", &TBlendedShape::Pen)
        .Property("StartColor", &TBlendedShape::SetStartColor)
        .Property("EndColor", &TBlendedShape::SetEndColor);

    RegisterClass<TBlendedBitBtn, TGraphicControl>("TBlendedBitBtn")
        .Property("Shape", &TBlendedBitBtn::SetShape)
        .Nested("Brush", &TBlendedBitBtn::Brush)
        .Nested("Pen", &TBlendedBitBtn::Pen)
        .Property("DownColor", &TBlendedBitBtn::SetDownColor)
        .Property("DownFontColor", &TBlendedBitBtn::SetDownFontColor)
        .Property("DisabledColor", &TBlendedBitBtn::SetDisabledColor)
        .Property("DisabledFontColor", &TBlendedBitBtn::SetDisabledFontColor)
        .Property("Glyph", &TBlendedBitBtn::SetGlyph)
        .Property("GlyphDisabled", &TBlendedBitBtn::SetGlyphDisabled);

    TStrings& (TMessages::*mensagens)() noexcept = &TMessages::Messages;
    RegisterClass<TMessages, TComponent>("TMessages").Nested("Messages", mensagens);
}

// Registration must not wait for the unit's initialisation: a host that links the library and
// reads a layout without a package in between (tests, a host's own forms) needs the classes too.
// The unit registers again (a replacement, harmless) so that a registry reset between a
// package's unload and reload still finds the classes.
bool registraNaCarga() noexcept {
    try {
        registra();
        return true;
    } catch (const std::exception& e) {
        // Thrown at load time this would end the process before main; a layout that names one
        // of these classes reports it as unknown instead.
        std::fprintf(stderr, "%s\n", FormatUtf8(textos::RegistroFalhou, {e.what()}).c_str());
        return false;
    }
}
const bool g_registrado = registraNaCarga();

}  // namespace
}  // namespace hostcommon::detail

const TPackageUnit HostCommonUnit = {"HostCommon", &hostcommon::detail::registra, nullptr};
