/*
 * Holds the fixed table of colour schemes and picks one by a single digit. The returned reference
 * points into that table, so it stays valid for the whole run.
 */
#include "host/common/TEsquemaCores.h"

#include "platform/rtl/SysUtils.h"

namespace hostcommon::detail {
namespace {

// Swaps the outer bytes and leaves green in place: 0xCC5B2C becomes 0x2C5BCC.
constexpr std::uint32_t bgr(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Index = identifier. Keep Mensagem.h's table in step with this one.
const TEsquemaCores kEsquemas[] = {
    {"padrao", bgr(0xCC5B2C), bgr(0xFFFFFF), bgr(0xCC5B2C), bgr(0xFFFFFF), bgr(0x000080),
     bgr(0x808080), bgr(0xFFFFFF)},
    {"azul", bgr(0x1F5FAF), bgr(0xFFFFFF), bgr(0x1F5FAF), bgr(0xF4F8FC), bgr(0x102A4C),
     bgr(0x7A8799), bgr(0xFFFFFF)},
    {"verde", bgr(0x1E8C4E), bgr(0xFFFFFF), bgr(0x1E8C4E), bgr(0xF3FAF5), bgr(0x143D24),
     bgr(0x7D8F84), bgr(0xFFFFFF)},
    {"escuro", bgr(0x2B2B2B), bgr(0xF0F0F0), bgr(0x707070), bgr(0x3C3C3C), bgr(0xF0F0F0),
     bgr(0x5A5A5A), bgr(0xF0F0F0)},
};

}  // namespace

const TEsquemaCores& EsquemaCores(const AnsiString& id) {
    const AnsiString t = Trim(id);
    // Exactly one character is accepted, so "01" gives the default scheme. The upper bound follows
    // the table's size.
    if (t.size() == 1 && t[0] >= '0' && t[0] < '0' + static_cast<int>(std::size(kEsquemas))) {
        return kEsquemas[t[0] - '0'];
    }
    return kEsquemas[0];
}

}  // namespace hostcommon::detail
