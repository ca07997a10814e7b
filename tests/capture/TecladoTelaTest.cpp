// The on-screen keypad: each button sends the window the key event of its physical key.
#include <gtest/gtest.h>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TMensagemChamada.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/TLabel.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/FormInternals.h"

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

class TecladoTelaTest : public testing::Test {
protected:
    void SetUp() override { prepara(); }
    void TearDown() override {
        U::InputStep = U::isNone;
        U::boResult = false;
    }
    void prepara() {
        ProcessoPadrao();
        form = NovoFormNoPromptDeValor();
    }
    // Names separated by blanks: "sbt1 sbtVirgula".
    void clica(const std::string& nomes) {
        std::size_t i = 0;
        while (i < nomes.size()) {
            const std::size_t fim = std::min(nomes.find(' ', i), nomes.size());
            auto* botao =
                dynamic_cast<TBlendedBitBtn*>(form->FindComponent(nomes.substr(i, fim - i)));
            ASSERT_NE(botao, nullptr) << nomes.substr(i, fim - i);
            botao->Click();
            i = fim + 1;
        }
    }

    std::unique_ptr<U::TfrmOutrasMoedas> form;
};

TEST_F(TecladoTelaTest, ClickSequences) {
    struct Caso {
        const char* cliques;
        char separador;
        const char* valor;
        U::TInputStep passo;
    };
    const Caso casos[] = {
        {"sbt1 sbt2 sbt3 sbt4 sbt5 sbt6 sbt7 sbt8 sbt9 sbt0", ',', "1234567890", U::isValores},
        {"sbtVirgula", ',', "0,", U::isValores},
        {"sbtVirgula sbtVirgula", ',', "0,", U::isValores},
        {"sbt4 sbtVirgula sbt5", '.', "4.5", U::isValores},
        // Neither "," nor ".": the editor accepts no other character.
        {"sbt4 sbtVirgula", ';', "4", U::isValores},
        // Correct removes one character: a key-down alone, no character 8 as well.
        {"sbtCorrigirClick", ',', "0,00", U::isValores},
        {"sbt1 sbt2 sbtCorrigirClick sbt3", ',', "13", U::isValores},
        {"sbt1 sbtCorrigirClick sbtCorrigirClick", ',', "", U::isValores},
        {"sbt1 sbtCorrigirClick sbtEnter", ',', "", U::isValores},
        {"sbt9 sbtEnter", ',', "9", U::isNone},
        {"sbtEnter", ',', "0,000", U::isNone},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliques);
        prepara();
        DecimalSeparator = c.separador;
        clica(c.cliques);
        EXPECT_EQ(Insp::sValor(*form), c.valor);
        EXPECT_EQ(form->lblInput->Caption(), c.valor);
        EXPECT_EQ(U::InputStep, c.passo);
        EXPECT_FALSE(Insp::boCancelado(*form));
    }
}

// Any text, not only the keypad's one character: every byte in order, as a character or as a
// key-down, then Enter as a key-down whatever AsChar says.
TEST_F(TecladoTelaTest, PostTextSendsEachByteInOrderThenEnter) {
    struct Caso {
        const char* texto;
        bool enter, comoCaractere;
        const char* valor;
        U::TInputStep passo;
    };
    const Caso casos[] = {
        {"4,5", false, true, "4,5", U::isValores},
        {"4,5", true, true, "4,5", U::isNone},        // Enter after the characters, not before
        {"\b\b", false, false, "0,0", U::isValores},  // two key-downs of Backspace
        {"\b", true, false, "0,00", U::isNone},
        {"77", false, false, "0,000", U::isValores},  // key-downs of "7": no character event
        {"", false, true, "0,000", U::isValores},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.enter ? " +Enter" : "") +
                     (c.comoCaractere ? " WM_CHAR" : " WM_KEYDOWN"));
        prepara();
        form->PostText(c.texto, c.enter, c.comoCaractere);
        EXPECT_EQ(Insp::sValor(*form), c.valor);
        EXPECT_EQ(U::InputStep, c.passo);
    }
}

TEST_F(TecladoTelaTest, WhileNoValueIsAwaitedOnlyCancelActs) {
    DispositivoFalso dispositivo(false);
    U::InputStep = U::isNone;
    U::boResult = true;
    clica("sbt5 sbtVirgula sbtCorrigirClick sbtEnter");
    EXPECT_EQ(Insp::sValor(*form), "0,000");
    EXPECT_FALSE(Insp::boCancelado(*form));
    EXPECT_TRUE(U::boResult);
    clica("sbtCancelar");
    EXPECT_TRUE(Insp::boCancelado(*form));
    EXPECT_FALSE(U::boResult);
}

TEST_F(TecladoTelaTest, WithTheDeviceTheCancelButtonCancelsAtOnce) {
    DispositivoFalso dispositivo(true);
    clica("sbtCancelar");
    EXPECT_TRUE(Insp::boCancelado(*form));
    EXPECT_EQ(dispositivo.Consultas(), 0);
}

TEST_F(TecladoTelaTest, ACaptureCanBeTypedOnTheKeypadAlone) {
    RemoveArquivo("cdsMoedas.cds");
    DialogoRespondido dialogo({true});
    U::InputStep = U::isNone;
    const Execucao e =
        Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}),
                "{click sbt6}{click sbtVirgula}{click sbt2}{click sbt5}{click sbtCorrigirClick}"
                "{click sbt7}{click sbtEnter}");
    EXPECT_TRUE(e.resultado);
    const auto cotacoes = LeCotacoes();
    ASSERT_TRUE(cotacoes.has_value());
    ASSERT_EQ(cotacoes->size(), 1u);
    EXPECT_EQ((*cotacoes)[0].rate, 6.27);
    RemoveArquivo("cdsMoedas.cds");
}

}  // namespace
