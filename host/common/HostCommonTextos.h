#pragma once
// Every text of the common host library that a person may read, in one place. Code page 1252.
#include "platform/rtl/AnsiString.h"

namespace hostcommon::textos {

AnsiString BotaoSim();
AnsiString BotaoNao();
AnsiString BotaoOk();
AnsiString TituloInformacao();
AnsiString TituloPergunta();
AnsiString TituloAlerta();
AnsiString TituloAviso();
AnsiString TituloErro();
AnsiString Codigo(int codigo);

AnsiString TraducaoSemIgual();
AnsiString TraducaoChaveInvalida(const AnsiString& chave);
AnsiString TraducaoTextoInvalido();
AnsiString TraducaoComponenteAusente(const AnsiString& componente);
AnsiString TraducaoPropriedadeAusente(const AnsiString& componente, const AnsiString& propriedade);
AnsiString TraducaoChaveAusente(const AnsiString& componente, const AnsiString& chave);

}  // namespace hostcommon::textos
