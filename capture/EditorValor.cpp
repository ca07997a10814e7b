// The value editor: the window's key-down and character handlers and the refresh that shows the
// value in the value label and, with the keyboard device present, on its display.
//
// Every physical key acts once: digits and the separator act through the character handler
// only, Backspace, Enter, Esc, Delete and Up through the key-down handler only (their
// characters, 8, 13 and 27, are not accepted as characters).
//
// The device is asked afresh at every use (Teclado_OK is a variable of the keyboard library
// that may point at another backend from one call to the next): never keep its answer.
#include <cstring>

#include "capture/TfrmOutrasMoedas.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/keyboard/Teclado.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/TLabel.h"

namespace UFrmOutrasMoedas {

namespace {

constexpr std::size_t kTamanhoMaximo = 15;  // characters of a value text, separator included
// Blanks the whole field a value can take: anything shorter leaves stale digits on the display
// when a long value shrinks.
constexpr char kBrancos[kTamanhoMaximo + 1] = "               ";
static_assert(sizeof(kBrancos) - 1 == kTamanhoMaximo);

bool caractereAceito(char c) {
    return c == ',' || c == '.' || (c >= '0' && c <= '9');
}

}  // namespace

void TfrmOutrasMoedas::FormKeyPress(TObject* /*Sender*/, char& Key) {
    if (InputStep == isNone) return;
    if (!caractereAceito(Key)) return;
    // Safe before the refusals below: on an emptied text neither refuses.
    if (boLimpaValor) sValor.clear();
    if (Key == ',' || Key == '.') Key = DecimalSeparator;
    if (Key == DecimalSeparator) {
        if (sValor.empty()) {
            sValor.assign(1, '0');  // (not = "0": g++ 12 warns falsely there)
        } else if (sValor.find(DecimalSeparator) != AnsiString::npos) {
            return;
        }
    }
    if (sValor.size() >= kTamanhoMaximo) return;
    sValor += Key;
    AtualizaLabel();
    boLimpaValor = false;
    boSetaCima = false;
}

void TfrmOutrasMoedas::FormKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/) {
    if (InputStep == isNone) return;
    switch (Key) {
        case VK_BACK:
            if (!sValor.empty()) sValor.pop_back();
            AtualizaLabel();
            boLimpaValor = false;
            boSetaCima = false;
            break;
        case VK_RETURN:
            if (!sValor.empty()) {
                InputStep = isNone;  // ends the loop's wait
                boLimpaValor = false;
                boSetaCima = false;
            }
            break;
        case VK_ESCAPE:
            // With the device, Esc cancels only after Up: its keyboard has Esc where a slip of
            // the finger is easy.
            if (!Teclado_OK() || boSetaCima) {
                sbtCancelarClick(sbtCancelar);
                boSetaCima = false;
            }
            break;
        case VK_DELETE:
            if (Teclado_OK() && boSetaCima) break;
            sValor.clear();
            AtualizaLabel();
            boLimpaValor = false;
            boSetaCima = false;
            break;
        case VK_UP:
            if (Teclado_OK()) boSetaCima = true;
            break;
        default:
            break;
    }
}

void TfrmOutrasMoedas::AtualizaLabel() {
    lblInput->SetCaption(sValor);
    if (!Teclado_OK()) return;
    // The value stands on the display's second row right after the prompt's length and a gap.
    const int coluna = static_cast<int>(lblTexto->Caption().size()) + 4;
    ProcTeclGoToXY(2, coluna);
    ProcTeclDispStr(kBrancos);
    ProcTeclGoToXY(2, coluna);
    ProcTeclDispStr(lblInput->Caption().c_str());
}

}  // namespace UFrmOutrasMoedas
