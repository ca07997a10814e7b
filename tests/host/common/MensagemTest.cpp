// The dialog as an operator meets it: keys, clicks, the answer, the journal, its place over the
// active window and the input it keeps from the other windows. Input comes from the UI
// library's script, one step each time the modal loop runs dry, like a person typing.
#include "host/common/Mensagem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/common/TBlendedBitBtn.h"
#include "host/common/TMensagemAreaLivre.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TInputScript.h"
#include "platform/vcl/TPanel.h"
#include "platform/winapi/KeyCodes.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/TMensagemJournal.h"

namespace {

// The window a dialog stays above, and whether the window has a region of its own: what the
// window system was told on Linux, the system's own answer on Windows.
HWND OwnerOf(HWND hwnd) {
#ifdef _WIN32
    return GetWindow(hwnd, GW_OWNER);
#else
    return Headless().window(hwnd)->params.owner;
#endif
}
bool HasRegion(HWND hwnd) {
#ifdef _WIN32
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(hwnd, region);
    DeleteObject(region);
    return kind == SIMPLEREGION || kind == COMPLEXREGION;
#else
    return !Headless().window(hwnd)->shape.empty();
#endif
}

class MensagemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Headless();
        MensagemJournal().Clear();
    }
    void TearDown() override { Application->SetInputScript(TInputScript()); }

    // Runs the call with the script as the operator's input; onSnap runs at each {snap}.
    bool Answer(const std::string& script, TTipoMsg tipo, const char* padraoSim = "N",
                std::function<void()> onSnap = {}, const AnsiString& idEsquema = "") {
        Application->SetInputScript(TInputScript::Parse(script), {}, std::move(onSnap));
        return Mensagem("Confirma?", "", "N", padraoSim, tipo, "", idEsquema, 0, nullptr);
    }
};

TEST_F(MensagemTest, KeysAndClicksAnswerAsTheDialogsButtonsSay) {
    struct Case {
        const char* script;
        TTipoMsg tipo;
        const char* padraoSim;
        bool expected;
    } const cases[] = {
        {"{Enter}", tmPergunta, "S", true},   // "S": Enter presses Sim
        {"{Enter}", tmPergunta, "N", false},  // otherwise Enter presses Não
        {"{Enter}", tmPergunta, " s ", true},
        {"{Esc}", tmPergunta, "S", false},  // Esc answers Não whatever the default
        {"{click btnSim}", tmPergunta, "N", true},
        {"{click btnNao}", tmPergunta, "S", false},
        {"x{Enter}", tmAviso, "N", false},  // a stray character changes nothing
        {"{Esc}", tmAviso, "N", false},
        {"{click btnOk}", tmAviso, "N", false},
        {"{Enter}", tmErro, "S", false},                    // notices never answer true
        {"{Enter}", static_cast<TTipoMsg>(9), "S", false},  // an unknown kind is a notice
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(c.script, c.tipo, c.padraoSim), c.expected)
            << c.script << " kind " << int(c.tipo) << " default " << c.padraoSim;
        EXPECT_EQ(GetActiveWindow(), nullptr) << "the dialog is still there after " << c.script;
    }
}

TEST_F(MensagemTest, TheObserverSeesEveryArgumentAndTheAnswerAndTheHookAnswersInstead) {
    auto* dataset = reinterpret_cast<TClientDataSet*>(0x1234);  // never dereferenced
    Application->SetInputScript(TInputScript::Parse("{click btnSim}"));
    EXPECT_TRUE(
        Mensagem("Salvar?", "Cotações"_ansi, "S", "N", tmPergunta, "detalhe", "2", 17, dataset));
    Application->SetInputScript(TInputScript::Parse("{Enter}"));
    EXPECT_FALSE(Mensagem("Valor zero", "", "N", "N", tmAviso, "", "", 0, nullptr));

    int asked = 0;
    TMensagemHook previous = SetMensagemHook([&](const TMensagemChamada& c) {
        ++asked;
        return c.Texto == "sim";
    });
    EXPECT_FALSE(previous);
    EXPECT_TRUE(Mensagem("sim", "", "N", "S", tmPergunta, "", "", 0, nullptr));
    EXPECT_FALSE(
        Mensagem("sim", "", "N", "S", tmAviso, "", "", 0, nullptr));  // a notice stays false
    SetMensagemHook({});
    EXPECT_EQ(asked, 2);

    const auto& e = MensagemJournal().Entradas();
    ASSERT_EQ(e.size(), 4u);
    const TMensagemChamada first{"Salvar?", "Cotações"_ansi, "S", "N", tmPergunta, "detalhe", "2",
                                 17,        dataset};
    EXPECT_EQ(e[0].Chamada, first);
    EXPECT_TRUE(e[0].Resposta);
    EXPECT_FALSE(e[0].PeloGancho);
    EXPECT_EQ(e[1].Chamada.Texto, "Valor zero");
    EXPECT_EQ(e[1].Chamada.Tipo, tmAviso);
    EXPECT_FALSE(e[1].Resposta);
    EXPECT_TRUE(e[2].PeloGancho);
    EXPECT_TRUE(e[2].Resposta);
    EXPECT_TRUE(e[3].PeloGancho);
    EXPECT_FALSE(e[3].Resposta);
    EXPECT_EQ(&MensagemJournal().Ultima(), &e[3]);

    // An observer of its own replaces the journal's until the journal observes again.
    std::vector<TMensagemEntrada> seen;
    TMensagemObservador journals =
        SetMensagemObservador([&](const TMensagemEntrada& x) { seen.push_back(x); });
    EXPECT_TRUE(journals);
    SetMensagemHook([](const TMensagemChamada&) { return true; });
    EXPECT_TRUE(Mensagem("outro", "", "N", "S", tmPergunta, "", "", 3, nullptr));
    SetMensagemObservador({});
    EXPECT_FALSE(Mensagem("ninguém vê"_ansi, "", "N", "S", tmAviso, "", "", 0, nullptr));
    SetMensagemHook({});
    MensagemJournal().Observe();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Chamada.Texto, "outro");
    EXPECT_EQ(seen[0].Chamada.Codigo, 3);
    EXPECT_TRUE(seen[0].Resposta && seen[0].PeloGancho);
    EXPECT_EQ(MensagemJournal().Count(), 4);

    MensagemJournal().Clear();
    EXPECT_EQ(MensagemJournal().Count(), 0);
    EXPECT_THROW(MensagemJournal().Ultima(), std::out_of_range);
}

// A window of the application under the dialog: a button and a key handler that count.
struct Background {
    Background() : form(nullptr) {
        form.SetBorderStyle(bsNone);
        form.SetBounds(300, 200, 514, 339);
        button = new TBlendedBitBtn(&form);
        button->SetParent(&form);
        button->SetBounds(10, 10, 494, 319);
        button->OnClick = [this](TObject*) { ++clicks; };
        form.OnKeyDown = [this](TObject*, WORD&, TShiftState) { ++keys; };
        form.Show();
        Settle();
    }
    TForm form;
    TBlendedBitBtn* button = nullptr;
    int clicks = 0;
    int keys = 0;
};

TEST_F(MensagemTest, SitsCentredOverTheActiveWindowAndKeepsInputFromIt) {
    Background under;
    const HWND owner = under.form.Handle();
    ASSERT_EQ(GetActiveWindow(), owner);

    bool snapped = false;
    const bool answer = Answer("{snap}{Enter}", tmPergunta, "S", [&] {
        snapped = true;
        const HWND dialog = GetActiveWindow();
        ASSERT_NE(dialog, owner);
        RECT d{}, o{};
        GetWindowRect(dialog, &d);
        GetWindowRect(owner, &o);
        EXPECT_NEAR((d.left + d.right) / 2, (o.left + o.right) / 2, 1);
        EXPECT_NEAR((d.top + d.bottom) / 2, (o.top + o.bottom) / 2, 1);
        EXPECT_EQ(OwnerOf(dialog), owner) << "not transient for it";
        EXPECT_TRUE(HasRegion(dialog)) << "no rounded region";
        EXPECT_FALSE(IsWindowEnabled(owner));
        // The operator taps the window below and types on it: nothing may reach it.
        Headless().injectClick(owner, 20, 20);
        Headless().injectKeyPress(owner, 'A');
    });
    EXPECT_TRUE(snapped);
    EXPECT_TRUE(answer);
    Settle();
    EXPECT_EQ(under.clicks, 0);
    EXPECT_EQ(under.keys, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);

    // Once the dialog is gone the same input does reach it: the test can see a leak.
    Headless().injectClick(owner, 20, 20);
    Settle();
    EXPECT_EQ(under.clicks, 1);
}

// A key pressed on the keyboard (a key-down, its character, a key-up) answers once, and its
// key-down never reaches the window below. Its character differs by system: on Windows the
// loop's TranslateMessage posts it to the dialog, which the key-down has closed, so it is gone;
// Linux's queue routes it when it is taken, to the window active by then, which gets 13 or 27
// (characters that the capture's editor ignores).
TEST_F(MensagemTest, AKeyFromTheKeyboardAnswersOnce) {
    struct Case {
        WORD key;
        bool expected;
        char character;
    } const cases[] = {{VK_RETURN, true, '\r'}, {VK_ESCAPE, false, '\x1b'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Background under;
        std::string characters;
        under.form.OnKeyPress = [&](TObject*, char& ch) { characters += ch; };
        Application->SetInputScript(TInputScript::Parse("{snap}"), {},
                                    [&] { Headless().injectKeyPress(nullptr, c.key); });
        EXPECT_EQ(Mensagem("Confirma?", "", "N", "S", tmPergunta, "", "", 0, nullptr), c.expected);
        Settle();
        EXPECT_EQ(MensagemJournal().Count(), 1);
        MensagemJournal().Clear();
        EXPECT_EQ(under.keys, 0) << "the key-down reached the window below";
#ifdef _WIN32
        EXPECT_EQ(characters, "");
#else
        EXPECT_EQ(characters, std::string(1, c.character));
#endif
    }
}

// Keys typed before the dialog came up were meant for the window below: they neither answer it
// (an Enter typed ahead would agree to a question never read) nor reach that window once it has
// gone. Only what is typed while it is shown answers it.
TEST_F(MensagemTest, KeysQueuedBeforeItOpensNeitherAnswerItNorOutliveIt) {
    struct Case {
        const char* what;
        std::function<void(HWND)> typeAhead;
    } const cases[] = {
        {"a key from the keyboard", [](HWND) { Headless().injectKeyPress(nullptr, VK_RETURN); }},
        {"a scripted burst's keys, already queued",
         [](HWND below) {
             PostInputMessage(below, WM_KEYDOWN, VK_RETURN, KeyDownBits);
             PostInputMessage(below, WM_CHAR, '\r', KeyDownBits);
             PostInputMessage(below, WM_KEYUP, VK_RETURN, KeyUpBits);
             PostInputMessage(below, WM_KEYDOWN, VK_RETURN, KeyDownBits);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Background under;
        const HWND below = under.form.Handle();
        std::string characters;
        under.form.OnKeyPress = [&](TObject*, char& ch) { characters += ch; };
        c.typeAhead(below);
        bool shown = false;
        // "Sim" is the default: a typed-ahead Enter would answer true. Answered by a click, so
        // that no key of the answer's own can reach the window below.
        const bool answer = Answer("{snap}{click btnNao}", tmPergunta, "S", [&] {
            shown = GetActiveWindow() != below && GetActiveWindow() != nullptr;
        });
        EXPECT_TRUE(shown) << "answered before it was shown";
        EXPECT_FALSE(answer);
        Settle();
        EXPECT_EQ(under.keys, 0);
        EXPECT_EQ(characters, "");
        EXPECT_EQ(MensagemJournal().Count(), 1);
        MensagemJournal().Clear();
    }
}

TEST_F(MensagemTest, OverAWindowAtTheScreensEdgeItStaysOnTheScreen) {
    Background under;
    under.form.SetBounds(800, 600, 514, 339);  // hangs off a 1024 x 768 screen
    Settle();
    Answer("{snap}{Esc}", tmAviso, "N", [&] {
        RECT d{};
        GetWindowRect(GetActiveWindow(), &d);
        EXPECT_GE(d.left, 0);
        EXPECT_GE(d.top, 0);
        EXPECT_LE(d.right, Headless().screenWidth());
        EXPECT_LE(d.bottom, Headless().screenHeight());
    });
}

// A window may keep part of itself in view while the dialog is up (the capture keeps its list of
// rates readable during the question about them): the dialog stands beside that part, inside the
// window when the window has room on some side, narrowed as needed with its texts and buttons
// whole; else beside it on the screen. Once the guard ends, the dialog is centred again.
TEST_F(MensagemTest, StandsBesideWhatTheActiveWindowKeepsInView) {
    struct Case {
        const char* what;
        TRect area;  // in the window, 514 x 339 at 300, 200
        bool insideTheWindow;
    } const cases[] = {
        {"the capture's list, left in the window", Rect(11, 132, 273, 329), true},
        {"the window's right part", Rect(250, 0, 514, 339), true},
        {"the whole window", Rect(0, 0, 514, 339), false},
    };
    auto inside = [](const RECT& r, const RECT& in) {
        return r.left >= in.left && r.top >= in.top && r.right <= in.right && r.bottom <= in.bottom;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Background under;
        auto* kept = new TPanel(&under.form);
        kept->SetParent(&under.form);
        kept->SetBounds(c.area.left, c.area.top, c.area.right - c.area.left,
                        c.area.bottom - c.area.top);
        const TMensagemAreaLivre guard(*kept);
        bool snapped = false;
        Application->SetInputScript(TInputScript::Parse("{snap}{Esc}"), {}, [&] {
            snapped = true;
            const HWND dialog = GetActiveWindow();
            RECT d{}, w{};
            GetWindowRect(dialog, &d);
            GetWindowRect(under.form.Handle(), &w);
            const RECT a{w.left + c.area.left, w.top + c.area.top, w.left + c.area.right,
                         w.top + c.area.bottom};
            EXPECT_TRUE(d.right <= a.left || d.left >= a.right || d.bottom <= a.top ||
                        d.top >= a.bottom)
                << "the dialog " << d.left << "," << d.top << "-" << d.right << "," << d.bottom
                << " covers what is kept in view";
            EXPECT_EQ(inside(d, w), c.insideTheWindow);
            EXPECT_TRUE(inside(d, RECT{0, 0, Headless().screenWidth(), Headless().screenHeight()}));
            // Narrowed or not, every control lies inside the dialog, the texts are as tall as
            // their wrapped lines, and the captions fit their buttons.
            TForm* form = TForm::FromHandle(dialog);
            ASSERT_NE(form, nullptr);
            for (const char* name : {"lblTitulo", "lblTexto", "btnSim", "btnNao"}) {
                SCOPED_TRACE(name);
                auto* control = dynamic_cast<TControl*>(form->FindComponent(name));
                ASSERT_NE(control, nullptr);
                EXPECT_GE(control->Left(), 0);
                EXPECT_LE(control->Left() + control->Width(), form->Width());
                EXPECT_LE(control->Top() + control->Height(), form->Height());
                TCanvas measure;
                measure.Font().Assign(control->Font());
                EXPECT_LE(measure.TextWidth("Não"_ansi), control->Width());
                if (std::string(name) == "lblTexto") {
                    EXPECT_GE(control->Height(),
                              measure.TextHeightWrapped(control->Caption(), control->Width()));
                }
            }
        });
        Mensagem("Confirma a alteração nas cotações das moedas?"_ansi, "", "N", "S", tmPergunta, "",
                 "", 0, nullptr);
        EXPECT_TRUE(snapped);
    }
    Background under;
    Answer("{snap}{Esc}", tmAviso, "N", [&] {
        RECT d{}, o{};
        GetWindowRect(GetActiveWindow(), &d);
        GetWindowRect(under.form.Handle(), &o);
        EXPECT_NEAR((d.left + d.right) / 2, (o.left + o.right) / 2, 1) << "no guard, centred";
        EXPECT_EQ(d.right - d.left, 480);
    });
}

// The frame round the dialog shows whole on all four sides, its last column and row included:
// the window's region must cover them (a rounded region on Windows leaves them out unless it is
// asked for one more). The dark scheme's frame differs from its header and its face.
TEST_F(MensagemTest, TheFrameShowsWholeOnEverySide) {
    bool snapped = false;
    Answer(
        "{snap}{Enter}", tmAviso, "N",
        [&] {
            snapped = true;
            Settle();
            const HWND dialog = GetActiveWindow();
            RECT d{};
            GetWindowRect(dialog, &d);
            const int w = d.right - d.left, h = d.bottom - d.top;
            const struct {
                const char* side;
                int x, y;
            } probes[] = {{"left", 0, h / 2},
                          {"right", w - 1, h / 2},
                          {"top", w / 2, 0},
                          {"bottom", w / 2, h - 1}};
            for (const auto& p : probes)
                EXPECT_EQ(Pixel(dialog, p.x, p.y), 0x707070u) << p.side << " side";
        },
        "3");
    EXPECT_TRUE(snapped);
}

TEST_F(MensagemTest, SchemeColoursTheHeaderAndTheArgumentsChooseWhatIsShown) {
    struct Case {
        const char* id;
        std::uint32_t header;
    } const cases[] = {{"", 0xCC5B2C},    {"0", 0xCC5B2C}, {"1", 0x1F5FAF},
                       {" 2 ", 0x1E8C4E}, {"3", 0x2B2B2B}, {"77", 0xCC5B2C}};
    for (const auto& c : cases) {
        std::uint32_t header = 0;
        Answer(
            "{snap}{Enter}", tmAviso, "N",
            [&] {
                Settle();
                header = Pixel(GetActiveWindow(), 240, 6);
            },
            c.id);
        EXPECT_EQ(header, c.header) << "scheme \"" << c.id << '"';
    }

    // 3rd "S" shows the 6th; a non-zero 8th shows the number; the 2nd replaces the title.
    struct Shown {
        const char* mostraDetalhe;
        int codigo;
        bool detalhe;
        bool numero;
    } const shown[] = {{"S", 0, true, false}, {"N", 42, false, true}};
    for (const auto& s : shown) {
        Application->SetInputScript(TInputScript::Parse("{snap}{Enter}"), {}, [&] {
            TForm* dialog = TForm::FromHandle(GetActiveWindow());
            ASSERT_NE(dialog, nullptr);
            auto* titulo = dynamic_cast<TControl*>(dialog->FindComponent("lblTitulo"));
            ASSERT_NE(titulo, nullptr);
            EXPECT_EQ(titulo->Caption(), "Moedas");
            auto* detalhe = dynamic_cast<TControl*>(dialog->FindComponent("lblDetalhe"));
            EXPECT_EQ(detalhe != nullptr, s.detalhe);
            if (detalhe) {
                EXPECT_EQ(detalhe->Caption(), "causa");
            }
            auto* numero = dynamic_cast<TControl*>(dialog->FindComponent("lblCodigo"));
            EXPECT_EQ(numero != nullptr, s.numero);
            if (numero) {
                EXPECT_EQ(numero->Caption(), "Código 42"_ansi);
            }
        });
        Mensagem("Texto", "Moedas", s.mostraDetalhe, "N", tmAviso, "causa", "", s.codigo, nullptr);
    }
}

}  // namespace
