// The on-screen keypad. No button but Cancel edits anything itself: each sends the capture
// window the key event that the matching physical key gives, synchronously, so the value
// editor is the one road for every input.
#include "capture/TfrmOutrasMoedas.h"
#include "platform/classes/TComponent.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/winapi/Windows.h"

namespace UFrmOutrasMoedas {

void TfrmOutrasMoedas::PostText(const AnsiString& Text, bool SendEnter, bool AsChar) {
    const std::size_t tamanho = Text.size();
    for (std::size_t i = 0; i < tamanho; ++i) {
        const auto codigo = static_cast<WPARAM>(static_cast<unsigned char>(Text[i]));
        SendMessageA(Handle(), AsChar ? WM_CHAR : WM_KEYDOWN, codigo, 0);
    }
    if (SendEnter) SendMessageA(Handle(), WM_KEYDOWN, VK_RETURN, 0);
}

// Shared by the ten digit buttons: each carries its character's code in its Tag.
void TfrmOutrasMoedas::sbt1Click(TObject* Sender) {
    const auto* botao = dynamic_cast<const TComponent*>(Sender);
    if (!botao) return;
    PostText(AnsiString(1, static_cast<char>(botao->Tag())), false, true);
}

// Sends the locale's separator, whatever the caption shows.
void TfrmOutrasMoedas::sbtVirgulaClick(TObject* /*Sender*/) {
    PostText(AnsiString(1, DecimalSeparator), false, true);
}

// Backspace as a key-down alone: a character 8 as well would remove two.
void TfrmOutrasMoedas::sbtCorigirClick(TObject* /*Sender*/) {
    PostText(AnsiString(1, '\b'), false, false);
}

void TfrmOutrasMoedas::sbtEnterClick(TObject* /*Sender*/) {
    PostText("", true, true);
}

}  // namespace UFrmOutrasMoedas
