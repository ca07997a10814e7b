#pragma once
// One line of the journal of Mensagem: the call and how it was answered.
#include "host/common/TMensagemChamada.h"

struct TMensagemEntrada {
    TMensagemChamada Chamada;
    bool Resposta = false;
    // false: the operator answered in the window; true: the hook answered.
    bool PeloGancho = false;
};
