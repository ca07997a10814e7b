#pragma once
// Every text of the record layouts that a person may read, in one place: UTF-8 templates for
// FormatText (platform/rtl/SysUtils.h), which converts them to code page 1252 and puts its
// arguments, already 1252, in place of "%1", "%2" ...

namespace dados::textos {

// The labels of the payment-type fields that the operator sees.
inline constexpr const char* RotuloFilial = "Cód. Filial";
inline constexpr const char* RotuloCodigo = "Código";
inline constexpr const char* RotuloNome = "Nome";

inline constexpr const char* TipoInvalido = "Tipo inválido na estrutura: %1";
inline constexpr const char* TabelaAberta =
    "%1: a estrutura só pode ser declarada com a tabela fechada";

}  // namespace dados::textos
