#pragma once
// The dialog's colour schemes, chosen by Mensagem's 7th argument (the table is in Mensagem.h).
// Colours are TColor values, packed blue-green-red.
#include <cstdint>

#include "platform/rtl/AnsiString.h"

namespace hostcommon::detail {

struct TEsquemaCores {
    const char* Nome;
    std::uint32_t Destaque;       // header band and default button
    std::uint32_t TextoDestaque;  // text on the accent
    std::uint32_t Moldura;        // the frame round the dialog
    std::uint32_t Fundo;          // the dialog's face
    std::uint32_t Texto;          // the message
    std::uint32_t Botao;          // the other buttons
    std::uint32_t TextoBotao;
};

// The scheme for an identifier; "" and unknown identifiers give the default. Blanks round the
// identifier are ignored (it comes from a fixed-width field of the parameters file).
const TEsquemaCores& EsquemaCores(const AnsiString& id);

}  // namespace hostcommon::detail
