#pragma once
// The capture form's unit: the call that runs one capture and the unit's variables, exported
// under names qualified by the unit (the call is also exported under its plain name, with C
// linkage, by module/OutrasMoedas.h).
//
// One capture at a time, on the UI thread: these variables exist once in the module and nothing
// guards them.
#include "capture/TInputStep.h"
#include "module/OutrasMoedasExport.h"
#include "platform/rtl/OleVariant.h"

namespace UFrmOutrasMoedas {

class TfrmOutrasMoedas;

// The form of the capture under way; nil between calls. A value the host left here is replaced
// by the next call and never freed by the module.
OUTRASMOEDAS_EXPORT extern TfrmOutrasMoedas* frmOutrasMoedas;
// The result of the latest capture: true when it saved the rate table.
OUTRASMOEDAS_EXPORT extern bool boResult;
// Exported for the host only: the module never reads or writes it.
OUTRASMOEDAS_EXPORT extern bool boIdCriado;
// Not reset when a capture ends: after a cancel it still reads isValores.
OUTRASMOEDAS_EXPORT extern TInputStep InputStep;

// Runs one capture with the payment-type packet; true when the rate table was saved. Errors of
// the platform's base class on the way are shown through Mensagem and give false; any other
// error passes on to the caller after the cursor and the form have been put back.
OUTRASMOEDAS_EXPORT bool CriaOutrasMoedas(const OleVariant& packet);

}  // namespace UFrmOutrasMoedas
