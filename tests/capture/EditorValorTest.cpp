// The value editor: key sequences as a physical keyboard gives them (key-down, then the
// character for keys that have one), with and without the keyboard device, typed at a prompt of
// a running capture; what the operator then sees on the window and on the device's display.
#include <gtest/gtest.h>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/TelaDaCaptura.h"

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

class EditorValorTest : public testing::Test {
protected:
    void SetUp() override { ProcessoPadrao(); }
    void TearDown() override { U::InputStep = U::isNone; }
};

using enum Desfecho;

struct Sequencia {
    const char* teclas;
    bool dispositivo;
    const char* valor;  // Digitado::valor
    Desfecho desfecho = Aguarda;
};

// The prompt shows "0,000"; a digit typed after a row's keys shows whether the next character
// still replaces the text, and an Esc after them (device present) whether Up is still armed.
TEST_F(EditorValorTest, KeySequences) {
    const Sequencia casos[] = {
        // The first accepted character replaces the pre-filled text.
        {"7", false, "7"},
        {",", false, "0,"},
        {".", false, "0,"},
        {"1,5,2", false, "1,52"},
        {"1.5,", false, "1,5"},
        // Backspace first shortens the pre-filled text and ends the replacing.
        {"{BS}", false, "0,00"},
        {"{BS}9", false, "0,009"},
        {"{BS}{BS}{BS}{BS}{BS}{BS}", false, ""},
        // Characters and keys outside the sets are ignored and keep the replacing armed.
        {"a-+ ", false, "0,000"},
        {"a-+ 7", false, "7"},
        {"{Left}{Down}7", true, "7"},
        {"123456789012345", false, "123456789012345"},
        {"1234567890123456", false, "123456789012345"},
        {"1234567890123456{BS}6", false, "123456789012346"},
        {"12345678901234,5", false, "12345678901234,"},
        // Enter completes a non-empty text, whatever it holds; on an empty text it does nothing.
        {"6,25{Enter}", false, "6,250", Aceito},
        {"{Enter}", false, "0,000", Rejeitado},
        {"0,{Enter}", false, "0,000", Rejeitado},
        {"{Del}{Enter}", false, ""},
        // Device absent: Esc cancels, Up does nothing, Delete empties.
        {"{Esc}", false, "", Cancelado},
        {"{Up}7", false, "7"},
        {"5{Del}", false, ""},
        {"{Up}{Del}", false, ""},
        // Device present: Esc alone does nothing, Up arms it, Delete after Up does nothing.
        {"{Esc}7", true, "7"},
        {"{Up}{Esc}", true, "", Cancelado},
        {"5{Del}", true, ""},
        {"5{Up}{Del}", true, "5"},
        {"5{Up}{Del}{Esc}", true, "", Cancelado},
        // A key that does nothing leaves Up armed; an edit or a completed value disarms it.
        {"{Up}a{Esc}", true, "", Cancelado},
        {"{Up}8{Esc}", true, "8"},
        {"{Up}{BS}{Esc}", true, "0,00"},
        {"{Up}{Enter}{Esc}", true, "0,000", Rejeitado},
    };
    for (const Sequencia& c : casos) {
        SCOPED_TRACE(std::string(c.teclas) +
                     (c.dispositivo ? " com dispositivo" : " sem dispositivo"));
        VisorSimulado visor(c.dispositivo);
        const Digitado d = Digita(c.teclas);
        EXPECT_EQ(d.desfecho, c.desfecho);
        EXPECT_EQ(d.valor, c.valor);
    }
}

// Every edit shows the value on the display, where the prompt's length puts it; a new prompt
// writes nothing there.
TEST_F(EditorValorTest, TheDisplayEchoesEachEditAndNothingElse) {
    struct Caso {
        const char* teclas;
        const char* visor;
    };
    const Caso casos[] = {
        {"", ""},     {"7", "7"},    {"{BS}", "0,00"}, {"12{BS}", "1"},   {"5{Del}", ""},
        {"{Up}", ""}, {"{Esc}", ""}, {"a", ""},        {"0{Enter}", "0"},  // the notice and the
                                                                           // prompt again leave the
                                                                           // last edit shown
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        VisorSimulado visor(true);
        EXPECT_EQ(Digita(c.teclas).visor, c.visor);
    }
}

TEST_F(EditorValorTest, TheEchoBlanksTheWholeFieldAfterThePrompt) {
    ShortDateFormat = "dd/mm/yyyy";  // "EURO (dd/mm/yyyy)": 17 characters
    VisorSimulado visor(true);
    const Digitado d = Digita("123456789012345{Del}7");
    ASSERT_EQ(d.tela.prompt.size(), 17u);
    // From column 17 + 4 on: the last value alone, no digit of the longer one before it.
    EXPECT_EQ(VisorSimulado::Linha(2), std::string(20, ' ') + "7" + std::string(19, ' '));
    EXPECT_EQ(VisorSimulado::Linha(1), std::string(40, ' '));
}

// The device is asked afresh at every key that depends on it: a display that comes during the
// capture shows the next edit (and an Up typed before it came armed nothing), and one that goes
// away lets Esc cancel at once.
TEST_F(EditorValorTest, ADisplayThatComesOrGoesTakesEffectAtTheNextKey) {
    VisorSimulado visor(false);
    DialogoRespondido dialogo;
    std::vector<std::string> mostrado;
    const Execucao e = Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}),
                               "7{Up}{snap}{Esc}8{snap}{Esc}{snap}{Esc}{snap}", [&] {
                                   mostrado.push_back(VisorSimulado::Linha(2));
                                   if (mostrado.size() == 1) visor.SetPresente(true);
                                   if (mostrado.size() == 3) visor.SetPresente(false);
                               });
    EXPECT_FALSE(e.resultado);
    EXPECT_FALSE(e.scriptEsgotado) << "the last Esc cancelled";
    ASSERT_EQ(mostrado.size(), 3u) << "an Esc with the display present cancelled";
    EXPECT_EQ(mostrado[1], std::string(18, ' ') + "78" + std::string(20, ' '));
    EXPECT_EQ(mostrado[2], mostrado[1]);
}

TEST_F(EditorValorTest, TheSeparatorKeysGiveTheLocalesSeparator) {
    struct Caso {
        char separador;
        const char* teclas;
        const char* valor;
    };
    const Caso casos[] = {
        {'.', "1,5", "1.5"}, {'.', ".", "0."}, {',', "2.", "2,"},
        {';', "3,", "3;"},   {';', "3;", "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.separador) + " " + c.teclas);
        DecimalSeparator = c.separador;
        const Digitado d = Digita(c.teclas);
        EXPECT_EQ(d.desfecho, Aguarda);
        EXPECT_EQ(d.valor, c.valor);
    }
}

// The character handler hands the separator it made back to the event (a control behind the
// window's key preview gets that one); every other character comes back as it went in.
TEST_F(EditorValorTest, TheCharacterComesBackAsTheSeparatorItBecame) {
    struct Caso {
        char separador;
        bool aguardando;
        char entrada, saida;
    };
    const Caso casos[] = {
        {',', true, '.', ','}, {'.', true, ',', '.'}, {';', true, '.', ';'},
        {',', true, '7', '7'}, {',', true, 'a', 'a'}, {',', false, '.', '.'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.separador) + " " + c.entrada +
                     (c.aguardando ? "" : " sem valor esperado"));
        auto form = NovoForm();
        DecimalSeparator = c.separador;
        U::InputStep = c.aguardando ? U::isValores : U::isNone;
        char tecla = c.entrada;
        form->FormKeyPress(form.get(), tecla);
        EXPECT_EQ(tecla, c.saida);
    }
}

TEST_F(EditorValorTest, ShiftCtrlAndAltAreIgnored) {
    WORD tecla = 0;
    const Digitado d = Digita("", [&tecla](U::TfrmOutrasMoedas& f) {
        tecla = VK_BACK;
        f.FormKeyDown(&f, tecla, TShiftState{ssShift, ssCtrl, ssAlt});
    });
    EXPECT_EQ(d.valor, "0,00");
    EXPECT_EQ(tecla, VK_BACK);  // no key is consumed
}

}  // namespace
