// The value editor: key sequences as a physical keyboard gives them (key-down, then the
// character for keys that have one), with and without the keyboard device.
#include <gtest/gtest.h>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/TLabel.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/FormInternals.h"
#include "tests/support/ScriptKeys.h"

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

class EditorValorTest : public testing::Test {
protected:
    void SetUp() override {
        ProcessoPadrao();
        form = NovoFormNoPromptDeValor();
    }
    void TearDown() override { U::InputStep = U::isNone; }

    std::unique_ptr<U::TfrmOutrasMoedas> form;
};

struct Sequencia {
    const char* teclas;
    bool dispositivo;
    const char* valor;  // sValor afterwards, also in the value label
    bool limpa;         // boLimpaValor afterwards
    bool setaCima;      // boSetaCima afterwards
    bool cancelado;
    U::TInputStep passo;
};

TEST_F(EditorValorTest, KeySequences) {
    const Sequencia casos[] = {
        // The first accepted character replaces the pre-filled text.
        {"7", false, "7", false, false, false, U::isValores},
        {",", false, "0,", false, false, false, U::isValores},
        {".", false, "0,", false, false, false, U::isValores},
        {"1,5,2", false, "1,52", false, false, false, U::isValores},
        {"1.5,", false, "1,5", false, false, false, U::isValores},
        // Backspace first shortens the pre-filled text and ends the replacing.
        {"{BS}", false, "0,00", false, false, false, U::isValores},
        {"{BS}9", false, "0,009", false, false, false, U::isValores},
        {"{BS}{BS}{BS}{BS}{BS}{BS}", false, "", false, false, false, U::isValores},
        // Characters outside the set are ignored and keep the replacing armed.
        {"a-+ ", false, "0,000", true, false, false, U::isValores},
        {"123456789012345", false, "123456789012345", false, false, false, U::isValores},
        {"1234567890123456", false, "123456789012345", false, false, false, U::isValores},
        {"1234567890123456{BS}6", false, "123456789012346", false, false, false, U::isValores},
        {"12345678901234,5", false, "12345678901234,", false, false, false, U::isValores},
        // Enter completes a non-empty text, whatever it holds; on an empty text it does nothing.
        {"{Enter}", false, "0,000", false, false, false, U::isNone},
        {"0,{Enter}", false, "0,", false, false, false, U::isNone},
        {"{Del}{Enter}", false, "", false, false, false, U::isValores},
        // Device absent: Esc cancels, Up does nothing, Delete empties.
        {"{Esc}", false, "0,000", true, false, true, U::isValores},
        {"{Up}", false, "0,000", true, false, false, U::isValores},
        {"5{Del}", false, "", false, false, false, U::isValores},
        {"{Up}{Del}", false, "", false, false, false, U::isValores},
        // Device present: Esc alone does nothing, Up arms it.
        {"{Esc}", true, "0,000", true, false, false, U::isValores},
        {"{Up}{Esc}", true, "0,000", true, false, true, U::isValores},
        {"5{Del}", true, "", false, false, false, U::isValores},
        {"5{Up}{Del}", true, "5", false, true, false, U::isValores},
        {"5{Up}{Del}{Esc}", true, "5", false, false, true, U::isValores},
        {"{Up}8", true, "8", false, false, false, U::isValores},
        {"{Up}a{Up}{Esc}", true, "0,000", true, false, true, U::isValores},
        {"{Up}{BS}{Esc}", true, "0,00", false, false, false, U::isValores},
    };
    for (const Sequencia& c : casos) {
        SCOPED_TRACE(std::string(c.teclas) +
                     (c.dispositivo ? " com dispositivo" : " sem dispositivo"));
        SetUp();
        DispositivoFalso dispositivo(c.dispositivo);
        SendScriptKeys(form->Handle(), c.teclas);
        EXPECT_EQ(Insp::sValor(*form), c.valor);
        EXPECT_EQ(form->lblInput->Caption(), c.valor);
        EXPECT_EQ(Insp::boLimpaValor(*form), c.limpa);
        EXPECT_EQ(Insp::boSetaCima(*form), c.setaCima);
        EXPECT_EQ(Insp::boCancelado(*form), c.cancelado);
        EXPECT_EQ(U::InputStep, c.passo);
        if (!c.dispositivo) {
            EXPECT_TRUE(dispositivo.Escritas().empty());
        }
    }
}

TEST_F(EditorValorTest, NothingActsWhileNoValueIsAwaited) {
    DispositivoFalso dispositivo(false);
    U::InputStep = U::isNone;
    SendScriptKeys(form->Handle(), "12{BS}{Del}{Up}{Enter}{Esc}");
    EXPECT_EQ(Insp::sValor(*form), "0,000");
    EXPECT_TRUE(Insp::boLimpaValor(*form));
    EXPECT_FALSE(Insp::boCancelado(*form));
    EXPECT_EQ(dispositivo.Consultas(), 0);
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
        SetUp();
        DecimalSeparator = c.separador;
        SendScriptKeys(form->Handle(), c.teclas);
        EXPECT_EQ(Insp::sValor(*form), c.valor);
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
        SetUp();
        DecimalSeparator = c.separador;
        if (!c.aguardando) U::InputStep = U::isNone;
        char tecla = c.entrada;
        form->FormKeyPress(form.get(), tecla);
        EXPECT_EQ(tecla, c.saida);
    }
}

// The device is asked for Esc, Delete and Up and at each refresh, never for another key: each
// row is one physical key sequence with the device present.
TEST_F(EditorValorTest, TheDeviceIsAskedOnlyForEscDeleteUpAndAtEachRefresh) {
    struct Caso {
        const char* teclas;
        int consultas;
    };
    const Caso casos[] = {
        {"{Enter}", 0},                  // completes the pre-filled text without asking
        {"a", 0},                        // ignored character
        {"7", 1},                        // its key-down asks nothing; the refresh asks once
        {"{BS}", 1},                     // the refresh
        {"{Up}", 1},      {"{Esc}", 1},  // asked, and nothing done without Up
        {"{Del}", 2},                    // asked, then the refresh
        {"{Up}{Del}", 2},                // Delete does nothing after Up: no refresh
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        SetUp();
        DispositivoFalso dispositivo(true);
        SendScriptKeys(form->Handle(), c.teclas);
        EXPECT_EQ(dispositivo.Consultas(), c.consultas);
    }
    SetUp();
    DispositivoFalso dispositivo(true);
    SendMessageA(form->Handle(), WM_KEYDOWN, VK_F1, 0);  // a key outside the table
    EXPECT_EQ(dispositivo.Consultas(), 0);
}

TEST_F(EditorValorTest, ShiftCtrlAndAltAreIgnored) {
    WORD tecla = VK_BACK;
    form->FormKeyDown(form.get(), tecla, TShiftState{ssShift, ssCtrl, ssAlt});
    EXPECT_EQ(Insp::sValor(*form), "0,00");
    EXPECT_EQ(tecla, VK_BACK);  // no key is consumed
}

TEST_F(EditorValorTest, TheEchoBlanksTheWholeFieldAfterThePrompt) {
    DispositivoFalso dispositivo(true);
    form->lblTexto->SetCaption("DOLAR (17/12/2024)");  // 18 characters
    SendScriptKeys(form->Handle(), "123456789012345{Del}7");
    const std::string brancos(15, ' ');
    const std::vector<std::string> escritas = dispositivo.Escritas();
    ASSERT_GE(escritas.size(), 8u);
    const std::vector<std::string> ultimas(escritas.end() - 8, escritas.end());
    const std::vector<std::string> esperadas = {
        "xy 2,22", "str " + brancos, "xy 2,22", "str ",   // Delete
        "xy 2,22", "str " + brancos, "xy 2,22", "str 7",  // then a digit
    };
    EXPECT_EQ(ultimas, esperadas);
    // The device is asked afresh at every refresh; when it goes away nothing more is written.
    const std::size_t antes = dispositivo.Escritas().size();
    dispositivo.SetPresente(false);
    SendScriptKeys(form->Handle(), "8{BS}");
    EXPECT_EQ(dispositivo.Escritas().size(), antes);
    EXPECT_EQ(form->lblInput->Caption(), "7");
}

}  // namespace
