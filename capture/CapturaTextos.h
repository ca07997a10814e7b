#pragma once
// Every text of the capture form that a person may read outside its message table (screen/), in
// one place: UTF-8 templates for FormatText (platform/rtl/SysUtils.h), which converts them to
// code page 1252 and puts its arguments, already 1252, in place of "%1", "%2" ...

namespace UFrmOutrasMoedas::textos {

inline constexpr const char* CampoAusente =
    "TfrmOutrasMoedas: campo declarado ausente ou de outro tipo: %1";

}  // namespace UFrmOutrasMoedas::textos
