// The rate-entry loop, driven as an operator would drive it: scripted keys and clicks through
// the whole capture, the dialog answered by the hook.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "capture/TfrmOutrasMoedas.h"
#include "capture/UFrmOutrasMoedas.h"
#include "host/common/TBlendedBitBtn.h"
#include "host/common/TMensagemChamada.h"
#include "platform/db/AtomicFile.h"
#include "platform/db/TClientDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/winapi/Windows.h"
#include "tests/capture/CapturaSemArquivos.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/TelaDaCaptura.h"
#ifdef _WIN32
#include "tests/support/HeadlessUi.h"
#else
#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/winapi/WindowSystem.h"
#endif

using namespace capturetest;
namespace U = UFrmOutrasMoedas;

namespace {

class DoOutrasMoedasTest : public CapturaSemArquivos {};

// What the window shows at a {snap}, and the step the host can read then.
struct Momento {
    // Both members are read when a Momento is constructed, so the place where Momento{} is written
    // decides the instant that is sampled.
    Tela tela = TelaAtual();
    U::TInputStep passo = U::InputStep;
};

// DateToStr follows the global date format, so this gives the dd/mm/yy day that ProcessoPadrao
// sets up and that the prompts show in parentheses.
std::string hoje() {
    return Utf8(DateToStr(Date()));
}

// Counts the zero notices among all recorded calls, questions included. The text is converted to
// UTF-8 first because the literal has accents and the message is in code page 1252.
int avisosDeZero(const DialogoRespondido& d) {
    int n = 0;
    for (const TMensagemEntrada& e : d.Chamadas())
        n += Utf8(e.Chamada.Texto) == "Valor da cotação deve ser maior que zero.";
    return n;
}

TEST_F(DoOutrasMoedasTest, ARejectedValueBringsTheNoticeAndTheSameCurrencyAgain) {
    GravaParametros({"DisplayOK", "IDTIPODISP", "IDESQUEMA"}, {"S", "1", "2"});
    DialogoRespondido dialogo({true});
    std::vector<Momento> momentos;
    // Four entries read as zero: the untouched 0,000, then "0", "0," and "0,0". Each brings one
    // notice and the same prompt again, and the 3 is accepted at the fifth prompt. That makes five
    // snaps and five dialog calls, four notices and one question, and the single yes is still
    // unused when the question comes.
    const Execucao e =
        Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}),
                "{snap}{Enter}{snap}0{Enter}{snap}0,{Enter}{snap}0,0{Enter}{snap}3{Enter}",
                [&] { momentos.push_back(Momento{}); });
    EXPECT_TRUE(e.resultado);
    ASSERT_EQ(momentos.size(), 5u);
    for (const Momento& m : momentos) {
        EXPECT_EQ(m.tela.prompt, "EURO (" + hoje() + ")");
        EXPECT_EQ(m.tela.valor, "0,000");  // pre-filled again, from the unchanged rate
        EXPECT_TRUE(m.tela.lista.empty());
        EXPECT_EQ(m.passo, U::isValores);
    }
    ASSERT_EQ(dialogo.Chamadas().size(), 5u);
    EXPECT_EQ(avisosDeZero(dialogo), 4);
    const AnsiString aviso = "Valor da cotação deve ser maior que zero."_ansi;
    // The "2" in both expected calls is the IDESQUEMA written to the parameters file at the start.
    EXPECT_EQ(dialogo.Chamadas()[0].Chamada,
              (TMensagemChamada{aviso, "", "N", "N", tmAviso, "", "2", 0, nullptr}));
    const AnsiString pergunta = "Confirma a alteração nas cotações das moedas?"_ansi;
    EXPECT_EQ(dialogo.Chamadas()[4].Chamada,
              (TMensagemChamada{pergunta, "", "N", "S", tmPergunta, "", "2", 0, nullptr}));
}

TEST_F(DoOutrasMoedasTest, AcceptedValuesAreStoredWhole_AndListedWithThreeDecimals) {
    struct Caso {
        const char* digitado;
        double guardado;
        const char* naLista;  // the value's part of the line
    };
    // The value "0,0001" is the boundary case: it is accepted because the rate itself is above
    // zero, although its list line shows 0,000. So the test for zero must look at the value read
    // and not at its three-decimal text.
    const Caso casos[] = {
        {"12,", 12.0, "12,000"},
        {"0,0001", 0.0001, "0,000"},
        {"5,1234", 5.1234, "5,123"},
        {"6,25", 6.25, "6,250"},
        {"123456789012345", 123456789012345.0, "123456789012345,000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        RemoveArquivo("cdsMoedas.cds");
        DialogoRespondido dialogo({true});
        std::vector<std::string> lista;
        dialogo.AoMostrar = [&](const TMensagemChamada& m) {
            // The list is copied while the question is up, because the form no longer exists once
            // Executa returns.
            if (m.Tipo == tmPergunta) lista = TelaAtual().lista;
        };
        const Execucao e =
            Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}),
                    std::string(c.digitado) + "{Enter}");
        EXPECT_TRUE(e.resultado);
        EXPECT_EQ(avisosDeZero(dialogo), 0);
        ASSERT_EQ(lista.size(), 1u);
        const std::string valor = c.naLista;
        // The value is right-aligned so that "EURO" and 26 more characters end in column 30:
        // "12,000" gets 20 spaces and the 19-character "123456789012345,000" gets 7. The max keeps
        // the unsigned subtraction below from wrapping if a longer value is ever added.
        const std::size_t largura = std::max<std::size_t>(26, valor.size());
        EXPECT_EQ(lista[0], "EURO" + std::string(largura - valor.size(), ' ') + valor);
        const auto cotacoes = LeCotacoes();
        ASSERT_TRUE(cotacoes.has_value());
        ASSERT_EQ(cotacoes->size(), 1u);
        // An exact comparison on purpose: 5,1234 must be saved as 5.1234, not as the 5,123 that
        // the list shows.
        EXPECT_EQ((*cotacoes)[0].rate, c.guardado);
    }
}

// The pre-filled value, the value read and the list line all follow the locale's separator.
TEST_F(DoOutrasMoedasTest, UnderAPointSeparatorThePromptReadingAndListUseIt) {
    // Changed after SetUp has put the comma in force. The next test's SetUp restores both
    // separators, so they are not put back here.
    DecimalSeparator = '.';
    ThousandSeparator = ',';
    DialogoRespondido dialogo({true});
    std::vector<std::string> lista;
    dialogo.AoMostrar = [&](const TMensagemChamada& m) {
        if (m.Tipo == tmPergunta) lista = TelaAtual().lista;
    };
    std::string preenchido;
    // The script still types a comma. The saved 6.25 and the listed 6.250 show that the key stands
    // for the decimal separator in force, whichever that is.
    const Execucao e = Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}),
                               "{snap}6,25{Enter}", [&] { preenchido = TelaAtual().valor; });
    EXPECT_TRUE(e.resultado);
    EXPECT_EQ(preenchido, "0.000");
    EXPECT_EQ(lista, std::vector<std::string>{"EURO" + std::string(21, ' ') + "6.250"});
    const auto cotacoes = LeCotacoes();
    ASSERT_TRUE(cotacoes.has_value());
    ASSERT_EQ(cotacoes->size(), 1u);
    EXPECT_EQ((*cotacoes)[0].rate, 6.25);
}

TEST_F(DoOutrasMoedasTest, ListLinesCutTheNameThenTrimItAndEndInColumnThirty) {
    // The name is cut to 20 characters and only then trimmed. Here the cut leaves "LIBRA
    // ESTERLINA" and five spaces, and trimming brings it to 15; trimming first would change
    // nothing, and the spaces would remain inside the line.
    const AnsiString libra = "LIBRA ESTERLINA     REINO UNIDO";
    // At 22 characters this name loses its last two in the cut and has nothing to trim, so it
    // fills the whole name part.
    const AnsiString peso = "PESO ARGENTINO OFICIAL";
    DialogoRespondido dialogo({true});
    std::vector<std::string> lista;
    std::vector<std::string> prompts;
    dialogo.AoMostrar = [&](const TMensagemChamada& m) {
        if (m.Tipo == tmPergunta) lista = TelaAtual().lista;
    };
    // Asked in descending code order: 003, 002, 001.
    const Execucao e =
        Executa(U::CriaOutrasMoedas,
                PaymentTypePacket(
                    {{"001", "EURO", "6", ""}, {"002", peso, "6", ""}, {"003", libra, "6", ""}}),
                "{snap}7,125{Enter}{snap}0,2{Enter}{snap}6,25{Enter}",
                [&] { prompts.push_back(TelaAtual().prompt); });
    EXPECT_TRUE(e.resultado);
    // Every line adds up to 30: 15 + 10 + 5 for the first, 20 + 5 + 5 for the second and 4 + 21 +
    // 5 for the third.
    const std::vector<std::string> esperadas = {
        "LIBRA ESTERLINA" + std::string(10, ' ') + "7,125",
        "PESO ARGENTINO OFICI" + std::string(5, ' ') + "0,200",
        "EURO" + std::string(21, ' ') + "6,250",
    };
    EXPECT_EQ(lista, esperadas);
    // The size is in bytes of UTF-8, which equals columns here because the names are plain ASCII.
    for (const std::string& l : lista) EXPECT_EQ(l.size(), 30u);
    // The prompt holds the name as stored, neither cut nor trimmed.
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], Utf8(libra) + " (" + hoje() + ")");
    EXPECT_EQ(prompts[1], Utf8(peso) + " (" + hoje() + ")");
}

// A packet may carry control characters in a name: the prompt and the list show each as a
// space, so a line break cannot move a rate off its currency's line nor a tab shift it a column;
// the file keeps the name as it came.
TEST_F(DoOutrasMoedasTest, ControlCharactersInANameAreShownAsSpacesAndStoredAsTheyCame) {
    struct Caso {
        const char* codigo;
        const char* nome;      // as stored
        const char* noPrompt;  // the name's part of the prompt
        const char* naLista;   // the name's part of the list line: cut, trimmed
    };
    // Asked in descending code order.
    const Caso casos[] = {
        {"003",
         "\x1b"
         "PESO\x1f"
         "ARS\x01",
         " PESO ARS ", "PESO ARS"},
        {"002", "DOLAR\r\nTURISMO", "DOLAR  TURISMO", "DOLAR  TURISMO"},
        {"001", "EURO\tCOMUM", "EURO COMUM", "EURO COMUM"},
    };
    std::vector<PaymentType> tipos;
    for (const Caso& c : casos) tipos.push_back({c.codigo, c.nome, "6", ""});
    DialogoRespondido dialogo({true});
    std::vector<std::string> lista;
    std::vector<std::string> prompts;
    dialogo.AoMostrar = [&](const TMensagemChamada& m) {
        if (m.Tipo == tmPergunta) lista = TelaAtual().lista;
    };
    const Execucao e = Executa(U::CriaOutrasMoedas, PaymentTypePacket(tipos),
                               "{snap}1{Enter}{snap}2{Enter}{snap}3{Enter}",
                               [&] { prompts.push_back(TelaAtual().prompt); });
    EXPECT_TRUE(e.resultado);
    ASSERT_EQ(prompts.size(), 3u);
    ASSERT_EQ(lista.size(), 3u);
    const auto cotacoes = LeCotacoes();
    ASSERT_TRUE(cotacoes.has_value());
    ASSERT_EQ(cotacoes->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(prompts[i], std::string(c.noPrompt) + " (" + hoje() + ")");
        const std::string nome = c.naLista, valor = std::to_string(i + 1) + ",000";
        EXPECT_EQ(lista[i], nome + std::string(30 - nome.size() - valor.size(), ' ') + valor);
        EXPECT_EQ((*cotacoes)[i].name, c.nome);
    }
}

TEST_F(DoOutrasMoedasTest, AConfirmedCaptureSavesEveryCurrencyInTheOrderAsked) {
    DialogoRespondido dialogo({true});
    Tela fim;
    // No value in this script is zero, so the question is the only call and the screen kept is the
    // one behind it.
    dialogo.AoMostrar = [&](const TMensagemChamada&) { fim = TelaAtual(); };
    const Execucao e = Executa(U::CriaOutrasMoedas, PacoteLoja(), "1,5{Enter}2{Enter}3,25{Enter}");
    ASSERT_TRUE(e.resultado);
    EXPECT_EQ(fim.valor, "");                                   // emptied before the question
    EXPECT_EQ(fim.prompt, "DOLAR AMERICANO (" + hoje() + ")");  // the last prompt stays
    const auto cotacoes = LeCotacoes();
    ASSERT_TRUE(cotacoes.has_value());
    ASSERT_EQ(cotacoes->size(), 3u);
    // The three arrays run in the order asked, which is descending by code. The 1,5 typed first
    // therefore belongs to 003, the last currency of the packet, with its index ARS.
    const char* codigos[] = {"003", "002", "001"};
    const char* indices[] = {"ARS", "EUR", "USD"};
    const double valores[] = {1.5, 2, 3.25};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*cotacoes)[i].code, codigos[i]);
        EXPECT_EQ((*cotacoes)[i].index, indices[i]);
        EXPECT_EQ((*cotacoes)[i].rate, valores[i]);
        EXPECT_TRUE((*cotacoes)[i].origEmpty);
        EXPECT_EQ((*cotacoes)[i].date, Date());
    }
}

TEST_F(DoOutrasMoedasTest, ASavedFileIsReplacedWholeByTheNextConfirmedCapture) {
    {
        // The inner scope retires the first dialog, whose only answer is spent, before the next
        // one clears the journal and installs its own hook.
        DialogoRespondido dialogo({true});
        ASSERT_TRUE(
            Executa(U::CriaOutrasMoedas, PacoteLoja(), "1{Enter}2{Enter}3{Enter}").resultado);
    }
    DialogoRespondido dialogo({true});
    ASSERT_TRUE(
        Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"005", "IENE", "6", "JPY"}}), "9{Enter}")
            .resultado);
    const auto cotacoes = LeCotacoes();
    ASSERT_TRUE(cotacoes.has_value());
    // A count of one shows that the three earlier records were replaced and not merged with the
    // new one.
    ASSERT_EQ(cotacoes->size(), 1u);
    EXPECT_EQ((*cotacoes)[0].code, "005");
}

TEST_F(DoOutrasMoedasTest, DecliningOrCancellingWritesNothingAndKeepsAnEarlierFile) {
    {
        DialogoRespondido dialogo({true});
        ASSERT_TRUE(Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"005", "IENE", "6", "JPY"}}),
                            "9{Enter}")
                        .resultado);
    }
    // The earlier file holds one record, 005, and both cases below must leave it as it is.
    const auto antes = LeCotacoes();
    struct Caso {
        const char* nome;
        const char* script;
        std::vector<bool> respostas;
        std::size_t linhas;  // listed when the capture ended
        U::TInputStep passo;
    };
    // The declined case answers all five prompts and fails at the question, so it ends at isNone.
    // The cancelled one stops while the third prompt is waiting, so it ends at isValores with two
    // lines listed.
    const Caso casos[] = {
        {"recusa", "1{Enter}2{Enter}3{Enter}4{Enter}5{Enter}", {false}, 5, U::isNone},
        {"cancelamento no terceiro de cinco", "1{Enter}2{Enter}{snap}{Esc}", {}, 2, U::isValores},
    };
    const OleVariant cinco = PaymentTypePacket({{"001", "A", "6", ""},
                                                {"002", "B", "6", ""},
                                                {"003", "C", "6", ""},
                                                {"004", "D", "6", ""},
                                                {"005", "E", "6", ""}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DialogoRespondido dialogo(c.respostas);
        Tela noFim;
        bool alterouEmMemoria = false;
        const Execucao e = Executa(U::CriaOutrasMoedas, cinco, c.script, [&] {
            noFim = TelaAtual();
            // The two accepted rates are changed in memory.
            TClientDataSet& m = *U::frmOutrasMoedas->cdsMoedas;
            // The first record is 005, which received the 1 typed first. Moving the cursor in
            // mid-capture is acceptable because only an Esc follows and no further rate is stored.
            m.First();
            alterouEmMemoria = m.FieldByName("VRCOTACAO").AsFloat() == 1;
        });
        dialogo.AoMostrar = nullptr;
        EXPECT_FALSE(e.resultado);
        EXPECT_FALSE(e.scriptEsgotado);
        EXPECT_FALSE(U::boResult);
        EXPECT_EQ(U::InputStep, c.passo);
        const auto depois = LeCotacoes();
        ASSERT_TRUE(depois.has_value());
        // The code alone would not tell the two files apart, since the packet of five also begins
        // with 005 in descending order; the count of one does.
        EXPECT_EQ(depois->size(), antes->size());
        EXPECT_EQ((*depois)[0].code, "005");
        // Only the cancelled case has a {snap} in its script, so noFim and alterouEmMemoria are
        // filled in that case alone. Its empty list of answers identifies it.
        if (c.respostas.empty()) {
            EXPECT_TRUE(dialogo.Chamadas().empty());
            EXPECT_EQ(noFim.lista.size(), c.linhas);
            EXPECT_TRUE(alterouEmMemoria);
        }
    }
}

TEST_F(DoOutrasMoedasTest, ACancelHandledInTheSameRoundAsAnEnterWins) {
    DialogoRespondido dialogo({true});
    const Execucao e =
        Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}), "5{snap}", [] {
            // Both inside one call of ProcessMessages: the wait looks only after it returns.
            U::TfrmOutrasMoedas* f = U::frmOutrasMoedas;
            // SendMessageA returns after the form has handled the key, so the Enter has already
            // ended the input step when the cancel is requested on the next line.
            SendMessageA(f->Handle(), WM_KEYDOWN, VK_RETURN, 0);
            f->sbtCancelarClick(f->sbtCancelar);
        });
    EXPECT_FALSE(e.resultado);
    EXPECT_FALSE(e.scriptEsgotado);
    EXPECT_TRUE(dialogo.Chamadas().empty());  // neither notice nor question
    EXPECT_FALSE(LeCotacoes().has_value());
    // A cancel during the wait leaves isValores, as the other cancel tests expect, so isNone is
    // the evidence that the Enter was handled before the cancel won.
    EXPECT_EQ(U::InputStep, U::isNone);  // the Enter did run
}

TEST_F(DoOutrasMoedasTest, KeysTypedAheadInABurstWaitForTheirPrompt) {
    // Everything queued at once, as a keyboard wedge or a fast operator sends it: what follows
    // the Enter that completes a value waits for the next prompt (or the question), and a cancel
    // acts where it was typed.
    struct Caso {
        const char* nome;
        const char* script;
        std::vector<bool> respostas;  // to the question
        std::vector<double> salvos;   // the saved rates in the order asked; empty: no file
        std::size_t linhas;           // listed when the question is asked
        std::size_t perguntas;        // questions asked
        int avisos;                   // zero notices
    };
    // In the second case the first Enter submits the untouched zero of 003 and brings one notice;
    // the 1 that follows goes to 003 again, so the rates are still 1, 2, 3. In the cases with an
    // Esc its position decides: before the first Enter nothing is listed, after it one rate is
    // accepted and the next prompt is cancelled, and after the last one no prompt is left to
    // cancel, so the answer to the question settles the result.
    const Caso casos[] = {
        {"three values",
         "{burst}1,5{Enter}2{Enter}3,25{Enter}{end}",
         {true},
         {1.5, 2, 3.25},
         3,
         1,
         0},
        {"a zero typed ahead: the same currency takes what follows",
         "{burst}{Enter}1{Enter}2{Enter}3{Enter}{end}",
         {true},
         {1, 2, 3},
         3,
         1,
         1},
        {"the keypad clicked ahead",
         "{burst}{click sbt1}{click sbtEnter}{click sbt2}{click sbtEnter}{click sbt3}{click "
         "sbtEnter}{end}",
         {true},
         {1, 2, 3},
         3,
         1,
         0},
        {"a cancel before the Enter wins", "{burst}1{Esc}{Enter}2{Enter}{end}", {}, {}, 0, 0, 0},
        {"a cancel after an Enter ends the capture at the next prompt",
         "{burst}1{Enter}{Esc}2{Enter}{end}",
         {},
         {},
         1,
         0,
         0},
        {"a cancel after the last Enter: the question is still asked",
         "{burst}1{Enter}2{Enter}3{Enter}{Esc}{end}",
         {true},
         {1, 2, 3},
         3,
         1,
         0},
        {"and nothing is saved without a yes",
         "{burst}1{Enter}2{Enter}3{Enter}{Esc}{end}",
         {false},
         {},
         3,
         1,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RemoveArquivo("cdsMoedas.cds");
        DialogoRespondido dialogo(c.respostas);
        std::size_t perguntas = 0;
        Tela aoPerguntar;
        // Notices are passed over here and counted from the journal afterwards; the screen is kept
        // only for the question.
        dialogo.AoMostrar = [&](const TMensagemChamada& chamada) {
            if (chamada.Tipo == tmPergunta) {
                ++perguntas;
                aoPerguntar = TelaAtual();
            }
        };
        const Execucao e = Executa(U::CriaOutrasMoedas, PacoteLoja(), c.script);
        // A script that left the capture waiting would be ended by the harness with a cancel,
        // which also gives a false result. This check keeps that from passing as one of the
        // expected cancels.
        EXPECT_FALSE(e.scriptEsgotado);
        // An empty salvos means three things at once: a false result, no file and no rates to
        // compare.
        EXPECT_EQ(e.resultado, !c.salvos.empty());
        EXPECT_EQ(perguntas, c.perguntas);
        EXPECT_EQ(avisosDeZero(dialogo), c.avisos);
        // The list is known only if the question was asked, so linhas is compared in those cases
        // alone.
        if (c.perguntas) {
            EXPECT_EQ(aoPerguntar.lista.size(), c.linhas);
        }
        const auto cotacoes = LeCotacoes();
        if (c.salvos.empty()) {
            EXPECT_FALSE(cotacoes.has_value());
            continue;
        }
        ASSERT_TRUE(cotacoes.has_value());
        ASSERT_EQ(cotacoes->size(), c.salvos.size());
        for (std::size_t i = 0; i < c.salvos.size(); ++i)
            EXPECT_EQ((*cotacoes)[i].rate, c.salvos[i]) << i;
    }
}

// The same, with the dialogs on screen: the notice and the question answer only to what is typed
// while they are shown. The keys queued behind the Enter that brings one up are dropped, so that
// they neither close the notice and leave the rest to the next currency nor agree to a question
// never read; the script's keys after the burst are typed once the dialog is up.
TEST_F(DoOutrasMoedasTest, KeysTypedAheadOfTheNoticeOrTheQuestionDoNotAnswerIt) {
    struct Caso {
        const char* nome;
        const char* script;
        std::vector<double> salvos;  // the saved rates in the order asked; empty: no file
        int avisos;                  // zero notices shown
    };
    const Caso casos[] = {
        {"the rest of the burst after a zero is dropped, not given to the next currency",
         "{burst}1{Enter}0{Enter}2{Enter}3{Enter}{end}{Enter}2{Enter}3{Enter}{Enter}",
         {1, 2, 3},
         1},
        {"a value and an Enter typed ahead of the question do not agree to it",
         "{burst}1{Enter}2{Enter}3{Enter}4{Enter}{end}{Esc}",
         {},
         0},
        {"nor does a double Enter on the last rate",
         "{burst}1{Enter}2{Enter}3{Enter}{Enter}{end}{Esc}",
         {},
         0},
        {"keys typed ahead between two prompts still wait for the next one",
         "{burst}1{Enter}2{Enter}3{Enter}{end}{Enter}",
         {1, 2, 3},
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RemoveArquivo("cdsMoedas.cds");
        MensagemJournal().Clear();
        const Execucao e = Executa(U::CriaOutrasMoedas, PacoteLoja(), c.script);
        EXPECT_FALSE(e.scriptEsgotado);
        EXPECT_EQ(e.resultado, !c.salvos.empty());
        const std::vector<TMensagemEntrada>& chamadas = MensagemJournal().Entradas();
        EXPECT_EQ(chamadas.size(), static_cast<std::size_t>(c.avisos + 1));
        if (chamadas.size() != static_cast<std::size_t>(c.avisos + 1)) continue;
        for (int i = 0; i < c.avisos; ++i) EXPECT_EQ(chamadas[i].Chamada.Tipo, tmAviso);
        EXPECT_EQ(chamadas.back().Chamada.Tipo, tmPergunta);
        EXPECT_FALSE(chamadas.back().PeloGancho);
        EXPECT_EQ(chamadas.back().Resposta, !c.salvos.empty());
        const auto cotacoes = LeCotacoes();
        if (c.salvos.empty()) {
            EXPECT_FALSE(cotacoes.has_value());
            continue;
        }
        ASSERT_TRUE(cotacoes.has_value());
        ASSERT_EQ(cotacoes->size(), c.salvos.size());
        for (std::size_t i = 0; i < c.salvos.size(); ++i)
            EXPECT_EQ((*cotacoes)[i].rate, c.salvos[i]) << i;
    }
}

TEST_F(DoOutrasMoedasTest, AFailedSaveIsReportedAndTheWindowStaysUntilCancel) {
    // A directory where the file should go: the final rename fails, for root as well.
    std::filesystem::create_directory(NoDirExe("cdsMoedas.cds"));
    DialogoRespondido dialogo({true});
    // The failed save arrives through the application's exception handler and not through the
    // message dialog, so it needs this guard besides the dialog.
    RelatorioErros relatorio;
    Tela aoRelatar;
    Momento depoisDoEsc;
    relatorio.AoRelatar = [&] { aoRelatar = TelaAtual(); };
    // The 4 is accepted and confirmed, and then the save fails. The Esc, the 5 and the Enter that
    // follow must have no effect, which the {snap} checks before the click on the button ends the
    // capture.
    const Execucao e =
        Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}),
                "4{Enter}{Esc}5{Enter}{snap}{click sbtCancelar}", [&] { depoisDoEsc = Momento{}; });
    EXPECT_FALSE(e.resultado);
    EXPECT_FALSE(e.scriptEsgotado);
    EXPECT_FALSE(U::boResult);
    ASSERT_EQ(relatorio.Mensagens.size(), 1u);
    EXPECT_NE(relatorio.Mensagens[0].find("cdsMoedas.cds"), std::string::npos)
        << relatorio.Mensagens[0];
    // Sampled while the error is being reported: the window is still up and the accepted rate is
    // still listed.
    EXPECT_TRUE(aoRelatar.visivel);
    EXPECT_EQ(aoRelatar.lista.size(), 1u);
    // Keys do nothing any more, Esc included; the window is still up until the button.
    EXPECT_TRUE(depoisDoEsc.tela.visivel);
    EXPECT_EQ(depoisDoEsc.tela.valor, "");
    EXPECT_EQ(depoisDoEsc.passo, U::isNone);
    EXPECT_EQ(U::frmOutrasMoedas, nullptr);
    // The failed save must leave the obstacle in place. The fixture's TearDown removes it, as
    // RemoveArquivo also deletes directories.
    EXPECT_TRUE(std::filesystem::is_directory(NoDirExe("cdsMoedas.cds")));
}

namespace {

// The system's input and paints: on Linux the headless window system that the process chose.
#ifdef _WIN32
SystemInput& Sistema() {
    return Headless();
}
HCURSOR CursorSobre(HWND janela) {
    return CursorOver(janela);
}
#else
HeadlessWindowSystem& Sistema() {
    return dynamic_cast<HeadlessWindowSystem&>(CurrentWindowSystem());
}
HCURSOR CursorSobre(HWND janela) {
    return LoadCursorA(nullptr, Sistema().window(janela)->cursorId);
}
#endif

// Another capture's save into the executable's folder, on a thread of its own, held at its first
// write, and so holding the folder's lock, until Solta() (or five seconds). Saves made meanwhile
// take the same system calls, but only the first write is held.
class OutraGravacaoNaPasta {
public:
    OutraGravacaoNaPasta() {
        s_segura = true;
        s_presa = false;
        s_chamadas = db::AtomicFile::SystemCalls();
        s_chamadas.write = &escreve;
        db::AtomicFile::SetCallsForTesting(&s_chamadas);
        m_thread = std::thread([] {
            const std::uint8_t bytes[] = {'o', 'u', 't', 'r', 'a'};
            try {
                db::AtomicFile::Replace(NoDirExe("outra.cds"), bytes, sizeof bytes);
            } catch (const Exception& e) {
                s_erro = Utf8(e.Message());
            }
        });
        for (int i = 0; i < 5000 && !s_presa; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OutraGravacaoNaPasta() {
        Solta();
        m_thread.join();
        db::AtomicFile::SetCallsForTesting(nullptr);
        RemoveArquivo("outra.cds");
    }
    OutraGravacaoNaPasta(const OutraGravacaoNaPasta&) = delete;
    OutraGravacaoNaPasta& operator=(const OutraGravacaoNaPasta&) = delete;

    static void Solta() { s_segura = false; }
    // Whether it held the lock, and why not.
    static bool Presa() { return s_presa; }
    static std::string Erro() { return s_erro; }

private:
    static void seguraAPrimeira() {
        if (s_presa.exchange(true)) return;
        for (int i = 0; i < 500 && s_segura; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
#ifdef _WIN32
    static bool escreve(void* f, const void* d, std::uint32_t n, std::uint32_t* escritos) {
        seguraAPrimeira();
        return db::AtomicFile::SystemCalls().write(f, d, n, escritos);
    }
#else
    static long escreve(int fd, const void* d, std::size_t n) {
        seguraAPrimeira();
        return db::AtomicFile::SystemCalls().write(fd, d, n);
    }
#endif

    static inline std::atomic<bool> s_segura{false};
    static inline std::atomic<bool> s_presa{false};
    static inline db::AtomicFile::Calls s_chamadas{};
    static inline std::string s_erro;
    std::thread m_thread;
};

}  // namespace

TEST_F(DoOutrasMoedasTest, WhileTheSaveWaitsForItsFolderTheWindowIsPaintedAndAClickIsDropped) {
    // Another capture is saving into the folder: this one's save waits for it. Meanwhile the
    // window is uncovered (its whole area invalid) and the operator presses Cancel. The window
    // must be painted while the save still waits, under the wait cursor; the click must not
    // undo the save that then succeeds.
    OutraGravacaoNaPasta outra;
    ASSERT_TRUE(OutraGravacaoNaPasta::Presa()) << OutraGravacaoNaPasta::Erro();
    DialogoRespondido dialogo({true});
    RelatorioErros relatorio;
    int voltas = 0;
    bool pintada = false;
    HCURSOR cursor = nullptr;
    std::size_t pinturas = 0;
    std::chrono::steady_clock::time_point clicada;
    // Runs inside the capture's own hook, as a host's would: on the thread, between two rounds
    // of the wait.
    db::AtomicFile::SetWaitHook([&] {
        const HWND janela = U::frmOutrasMoedas->Handle();
        const auto agora = std::chrono::steady_clock::now();
        if (voltas++ == 0) {
            pinturas = Sistema().presentCount();
            InvalidateRect(janela, nullptr, FALSE);
            cursor = CursorSobre(janela);
            // From the mouse, as the operator gives it (on Windows it comes in its own time).
            const TRect r = U::frmOutrasMoedas->sbtCancelar->FormRect();
            Sistema().injectClick(janela, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            clicada = agora;
            return;
        }
        pintada = pintada || Sistema().presentCount() > pinturas;
        if ((pintada && agora - clicada > std::chrono::milliseconds(300)) ||
            agora - clicada > std::chrono::seconds(3))
            OutraGravacaoNaPasta::Solta();
    });
    const Execucao e =
        Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"002", "EURO", "6", ""}}), "4{Enter}");
    db::AtomicFile::SetWaitHook({});
    EXPECT_EQ(relatorio.Mensagens, std::vector<std::string>{});
    EXPECT_GT(voltas, 1) << "the save did not wait for the other one";
    EXPECT_TRUE(pintada) << "the window was not painted while the save waited";
    EXPECT_EQ(cursor, LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_TRUE(e.resultado) << "the click on Cancel made during the wait undid the save";
    const auto cotacoes = LeCotacoes();
    ASSERT_TRUE(cotacoes.has_value());
    ASSERT_EQ(cotacoes->size(), 1u);
    EXPECT_EQ((*cotacoes)[0].rate, 4);
}

TEST_F(DoOutrasMoedasTest, ANewPromptLeavesTheDeviceDisplayAlone) {
    // The display stays simulated for the whole run, and its second line is read at each {snap}:
    // at the first prompt, at the second prompt before any key, and after the 8 is typed.
    VisorSimulado visor(true);
    DialogoRespondido dialogo({true});
    std::vector<std::string> mostrado;
    // B asked first, then A: both prompts put the value at the same column.
    Executa(U::CriaOutrasMoedas, PaymentTypePacket({{"001", "A", "6", ""}, {"002", "B", "6", ""}}),
            "{snap}7{Enter}{snap}8{snap}{Enter}",
            [&] { mostrado.push_back(VisorSimulado::Linha(2)); });
    // The widths make up a line of 40 characters: 15 spaces, the digit, then 24 spaces. "B
    // (dd/mm/yy)" takes 12 columns, and A gives the same width, so the second value would
    // overwrite the first one's place if the prompt wrote to the display.
    const std::string antes(15, ' '), depois(24, ' ');  // from column 16: "B (dd/mm/yy)" + 4
    const std::vector<std::string> esperado = {
        std::string(40, ' '),  // nothing at the first prompt
        antes + "7" + depois,  // the echo of "7", not the second prompt's "0,000"
        antes + "8" + depois,
    };
    EXPECT_EQ(mostrado, esperado);
}

}  // namespace
