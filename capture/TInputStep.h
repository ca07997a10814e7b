#pragma once
#include <cstdint>

#include "module/OutrasMoedasExport.h"

namespace UFrmOutrasMoedas {

// The input step the capture awaits. One byte: the host reads the exported variable as such.
enum OUTRASMOEDAS_EXPORT_TYPE TInputStep : std::uint8_t {
    isNone = 0,     // no value awaited: the key handlers ignore every key
    isValores = 1,  // a rate value awaited
};

}  // namespace UFrmOutrasMoedas
