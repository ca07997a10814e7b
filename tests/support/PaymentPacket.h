#pragma once
// Payment-type packets as the point-of-sale host builds them: every column of the module's
// payment-type layout, branch 0001, one record per payment type, made by the data library. For
// the module's refusals, a packet can leave one column out or declare one with another type.
//
//   OleVariant packet = PaymentTypePacket({{"001", "DOLAR AMERICANO", "6", "USD"},
//                                          {"010", "DINHEIRO", "1", ""}});
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/OleVariant.h"

struct PaymentType {
    AnsiString code;   // CDTIPORECE
    AnsiString name;   // NMTIPORECE, in 1252
    AnsiString kind;   // IDTIPORECE: "6" for a foreign currency
    AnsiString index;  // CDINDICE; left empty (null) when empty here
};

struct PacketColumns {
    std::string without;  // a column left out
    std::string
        retyped;  // a column declared with another type: a text as a number, a number as a text
};

OleVariant PaymentTypePacket(const std::vector<PaymentType>& types,
                             const PacketColumns& columns = {});
