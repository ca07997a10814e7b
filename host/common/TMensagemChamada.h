#pragma once
// One call of Mensagem: its nine arguments exactly as the caller gave them.
#include "host/common/Mensagem.h"
#include "platform/rtl/AnsiString.h"

struct TMensagemChamada {
    AnsiString Texto;
    AnsiString Titulo;
    AnsiString MostraDetalhe;
    AnsiString PadraoSim;
    TTipoMsg Tipo = tmAviso;
    AnsiString Detalhe;
    AnsiString IdEsquema;
    int Codigo = 0;
    TClientDataSet* Dataset = nullptr;  // never owned, never dereferenced

    bool operator==(const TMensagemChamada&) const = default;
};
