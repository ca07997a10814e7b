// The on-screen keypad: each button sends the window the key event of its physical key, clicked
// at a prompt of a running capture.
#include <gtest/gtest.h>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/TBlendedBitBtn.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/TelaDaCaptura.h"
#include "tests/support/ScriptKeys.h"

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

class TecladoTelaTest : public testing::Test {
protected:
    void SetUp() override { ProcessoPadrao(); }
    void TearDown() override {
        U::InputStep = U::isNone;
        U::boResult = false;
    }
};

using enum Desfecho;

// Button names separated by blanks, "sbt1 sbtVirgula", as a script of clicks.
std::string cliques(const std::string& nomes) {
    std::string script;
    std::size_t i = 0;
    while (i < nomes.size()) {
        const std::size_t fim = std::min(nomes.find(' ', i), nomes.size());
        script += "{click " + nomes.substr(i, fim - i) + "}";
        i = fim + 1;
    }
    return script;
}

TEST_F(TecladoTelaTest, ClickSequences) {
    struct Caso {
        const char* cliques;
        char separador;
        const char* valor;  // Digitado::valor
        Desfecho desfecho = Aguarda;
    };
    const Caso casos[] = {
        {"sbt1 sbt2 sbt3 sbt4 sbt5 sbt6 sbt7 sbt8 sbt9 sbt0", ',', "1234567890"},
        {"sbtVirgula", ',', "0,"},
        {"sbtVirgula sbtVirgula", ',', "0,"},
        {"sbt4 sbtVirgula sbt5", '.', "4.5"},
        // Neither "," nor ".": the editor accepts no other character.
        {"sbt4 sbtVirgula", ';', "4"},
        // Correct removes one character: a key-down alone, no character 8 as well.
        {"sbtCorrigirClick", ',', "0,00"},
        {"sbt1 sbt2 sbtCorrigirClick sbt3", ',', "13"},
        {"sbt1 sbtCorrigirClick sbtCorrigirClick", ',', ""},
        {"sbt1 sbtCorrigirClick sbtEnter", ',', ""},
        {"sbt9 sbtEnter", ',', "9,000", Aceito},
        {"sbtEnter", ',', "0,000", Rejeitado},
        {"sbtCancelar", ',', "", Cancelado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliques);
        DecimalSeparator = c.separador;
        const Digitado d = Digita(cliques(c.cliques));
        EXPECT_EQ(d.desfecho, c.desfecho);
        EXPECT_EQ(d.valor, c.valor);
    }
}

// Any text, not only the keypad's one character: every byte in order, as a character or as a
// key-down, then Enter as a key-down whatever AsChar says.
TEST_F(TecladoTelaTest, PostTextSendsEachByteInOrderThenEnter) {
    struct Caso {
        const char* texto;
        bool enter, comoCaractere;
        const char* valor;  // Digitado::valor
        Desfecho desfecho;
    };
    const Caso casos[] = {
        {"4,5", false, true, "4,5", Aguarda},
        {"4,5", true, true, "4,500", Aceito},     // Enter after the characters, not before
        {"\b\b", false, false, "0,0", Aguarda},   // two key-downs of Backspace
        {"\b", true, false, "0,000", Rejeitado},  // 0,00 completed: not above zero
        {"77", false, false, "0,000", Aguarda},   // key-downs of "7": no character event
        {"", false, true, "0,000", Aguarda},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.enter ? " +Enter" : "") +
                     (c.comoCaractere ? " WM_CHAR" : " WM_KEYDOWN"));
        const Digitado d = Digita(
            "", [&c](U::TfrmOutrasMoedas& f) { f.PostText(c.texto, c.enter, c.comoCaractere); });
        EXPECT_EQ(d.desfecho, c.desfecho);
        EXPECT_EQ(d.valor, c.valor);
    }
}

TEST_F(TecladoTelaTest, WhileNoValueIsAwaitedOnlyTheCancelButtonActs) {
    // A form the host made, outside a capture: keys and keypad change nothing, Esc is no cancel.
    auto form = NovoForm();
    U::InputStep = U::isNone;
    U::boResult = true;
    const Tela antes = TelaDe(*form);
    SendScriptKeys(form->Handle(), "12{BS}{Del}{Up}{Enter}{Esc}");
    for (TBlendedBitBtn* b : {form->sbt5, form->sbtVirgula, form->sbtCorrigirClick, form->sbtEnter})
        b->Click();
    EXPECT_EQ(TelaDe(*form).valor, antes.valor);
    EXPECT_TRUE(U::boResult);
    form->sbtCancelar->Click();
    EXPECT_FALSE(U::boResult);
}

TEST_F(TecladoTelaTest, WithTheDeviceTheCancelButtonCancelsAtOnce) {
    VisorSimulado visor(true);
    EXPECT_EQ(Digita("{Esc}").desfecho, Aguarda);  // the key waits for Up
    EXPECT_EQ(Digita(cliques("sbtCancelar")).desfecho, Cancelado);
}

TEST_F(TecladoTelaTest, ACaptureCanBeTypedOnTheKeypadAlone) {
    RemoveArquivo("cdsMoedas.cds");
    DialogoRespondido dialogo({true});
    U::InputStep = U::isNone;
    const Execucao e = Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}),
                               cliques("sbt6 sbtVirgula sbt2 sbt5 sbtCorrigirClick sbt7 sbtEnter"));
    EXPECT_TRUE(e.resultado);
    const auto cotacoes = LeCotacoes();
    ASSERT_TRUE(cotacoes.has_value());
    ASSERT_EQ(cotacoes->size(), 1u);
    EXPECT_EQ((*cotacoes)[0].rate, 6.27);
    RemoveArquivo("cdsMoedas.cds");
}

}  // namespace
