// What the form paints and when: the capture-like window's pixels through a snapshot, painting
// only what was invalidated, an idle loop that presents nothing, the fonts the layouts name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exception.h"
#ifndef _WIN32
#include "platform/vcl/FontSetup.h"
#endif
#include "platform/vcl/SnapshotForm.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TShape.h"
#include "tests/support/HeadlessUi.h"

namespace {

constexpr std::uint32_t kFrame = 0xFFCC5B2Cu;  // 2907084 as opaque #CC5B2C
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGrey = 0xFF808080u;
#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("vcl_paint_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

class Paint : public ::testing::Test {
protected:
    void SetUp() override {
        Headless();
        Settle();
    }

    // The capture window in small: a borderless 514 x 339 form with the rounded outline, the
    // white frame shape with a 2-pixel #CC5B2C pen, a grey rounded shape standing for a keypad
    // button, a text label and a memo on a disabled panel.
    std::unique_ptr<TForm> CaptureLike() {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetName("frmOutrasMoedas");
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 514, 339);
        form->SetColor(clBtnFace);
        auto* border = new TShape(form.get());
        border->SetName("blsBorda");
        border->SetParent(form.get());
        border->SetBounds(0, 0, 514, 339);
        border->Brush().SetColor(clWhite);
        border->Pen().SetColor(TColor(2907084));
        border->Pen().SetWidth(2);
        auto* button = new TShape(form.get());
        button->SetName("sbt1");
        button->SetParent(form.get());
        button->SetBounds(283, 81, 70, 46);
        button->SetShape(stRoundRect);
        button->Brush().SetColor(clGray);
        button->Pen().SetStyle(psClear);
        auto* label = new TLabel(form.get());
        label->SetName("lblTexto");
        label->SetParent(form.get());
        label->SetAutoSize(false);
        label->SetTransparent(true);
        label->SetBounds(36, 36, 437, 27);
        label->Font().SetName("Tahoma");
        label->Font().SetHeight(16);
        label->Font().SetColor(clNavy);
        label->SetCaption("EURO em 18/12/2026");
        auto* panel = new TPanel(form.get());
        panel->SetName("panLista");
        panel->SetParent(form.get());
        panel->SetBounds(11, 132, 262, 197);
        panel->SetBevelOuter(bvNone);
        panel->SetEnabled(false);
        auto* memo = new TMemo(form.get());
        memo->SetName("memLista");
        memo->SetParent(panel);
        memo->SetBounds(0, 0, 262, 197);
        memo->SetColor(clWhite);
        memo->SetBorderStyle(bsNone);
        memo->Font().SetName("Fixedsys");
        memo->Font().SetHeight(13);
        memo->Lines().Add("EURO                     6,250");
        SetWindowRgn(form->Handle(), CreateRoundRectRgn(0, 0, 514, 339, 40, 40), TRUE);
        return form;
    }
};

TEST_F(Paint, TheSnapshotShowsTheRoundedOutlineTheFrameAndTheButtonFace) {
    auto form = CaptureLike();
    form->SetPosition(poScreenCenter);
    form->Show();
    const auto dir = TempDir();
    SnapshotForm(*form, (dir / "form.png").string(), (dir / "form.json").string());

    TBitmap png;
    png.LoadFromFile((dir / "form.png").string());
    ASSERT_EQ(png.Width(), 514);
    ASSERT_EQ(png.Height(), 339);
    for (auto [x, y] : {std::pair{0, 0}, {513, 0}, {0, 338}, {513, 338}, {3, 3}}) {
        EXPECT_EQ(png.Pixel(x, y) >> 24, 0u)
            << "corner pixel " << x << "," << y << " is outside the region";
    }
    // The frame on each edge, two pixels wide, then the white fill. The region holds the whole
    // box on Linux; on Windows it leaves out the right column and the bottom row, where the
    // frame then shows one pixel wide.
    const int right = kWindows ? 512 : 513, bottom = kWindows ? 337 : 338;
    for (auto [x, y] : {std::pair{257, 0},
                        {257, 1},
                        {0, 170},
                        {1, 170},
                        {right, 170},
                        {512, 170},
                        {257, bottom}}) {
        EXPECT_EQ(png.Pixel(x, y), kFrame) << "frame at " << x << "," << y;
    }
    if (kWindows) {
        EXPECT_EQ(png.Pixel(513, 170) >> 24, 0u) << "outside the region on Windows";
        EXPECT_EQ(png.Pixel(257, 338) >> 24, 0u) << "outside the region on Windows";
    }
    EXPECT_EQ(png.Pixel(257, 2), kWhite);
    EXPECT_EQ(png.Pixel(2, 170), kWhite);
    // The grey face stands where the button is, with rounded corners.
    EXPECT_EQ(png.Pixel(283 + 35, 81 + 23), kGrey);
    EXPECT_EQ(png.Pixel(284, 105), kGrey);
    EXPECT_EQ(png.Pixel(283, 81), kWhite) << "the button's corner is rounded off";
    // The prompt text drew something navy-ish within its box.
    int dark = 0;
    for (int y = 36; y < 63; ++y) {
        for (int x = 36; x < 300; ++x) {
            const std::uint32_t p = png.Pixel(x, y);
            if ((p & 0xFF) > 0x40 && ((p >> 16) & 0xFF) < 0x60) ++dark;
        }
    }
    EXPECT_GT(dark, 50) << "the label's text is painted";

    const nlohmann::json tree = nlohmann::json::parse(std::ifstream(dir / "form.json"));
    EXPECT_EQ(tree["name"], "frmOutrasMoedas");
    EXPECT_EQ(tree["bounds"], nlohmann::json({(Headless().screenWidth() - 514) / 2,
                                              (Headless().screenHeight() - 339) / 2, 514, 339}))
        << "centred on the screen";
    ASSERT_EQ(tree["children"].size(), 4u);
    EXPECT_EQ(tree["children"][0]["class"], "TShape");
    EXPECT_EQ(tree["children"][0]["color"], "#FFFFFF") << "the shape's fill, as the pixels show";
    EXPECT_EQ(tree["children"][2]["caption"], "EURO em 18/12/2026");
    EXPECT_EQ(tree["children"][2]["font"]["color"], "#000080");
    const nlohmann::json& panel = tree["children"][3];
    EXPECT_EQ(panel["enabled"], false);
    EXPECT_EQ(panel["children"][0]["class"], "TMemo");
    EXPECT_EQ(panel["children"][0]["lines"], nlohmann::json({"EURO                     6,250"}));
    std::filesystem::remove_all(dir);
}

TEST_F(Paint, OnlyWhatWasInvalidatedIsPaintedAndAnIdleLoopPresentsNothing) {
    auto form = CaptureLike();
    form->Show();
    Settle();
    const std::size_t afterShow = Headless().presentCount();
    for (int i = 0; i < 1000; ++i) Application->ProcessMessages();
    EXPECT_EQ(Headless().presentCount(), afterShow) << "waiting with nothing to do draws nothing";

    auto* label = dynamic_cast<TLabel*>(form->FindComponent("lblTexto"));
    label->SetCaption("LIBRA em 18/12/2026");
    label->SetCaption("DOLAR em 18/12/2026");  // two changes, one paint
    Settle();
    EXPECT_EQ(Headless().presentCount(), afterShow + 1);
    const RECT area = LastPresented(form->Handle());
    EXPECT_EQ(area.left, 36);
    EXPECT_EQ(area.top, 36);
    EXPECT_EQ(area.right, 36 + 437);
    EXPECT_EQ(area.bottom, 36 + 27);

    auto* memo = dynamic_cast<TMemo*>(form->FindComponent("memLista"));
    memo->Lines().Add("LIBRA                    7,125");  // the memo repaints on its lines
    Settle();
    EXPECT_EQ(Headless().presentCount(), afterShow + 2);
    EXPECT_EQ(LastPresented(form->Handle()).top, 132);
}

// The picture of a form as it stands (painted first).
std::unique_ptr<TBitmap> Picture(TForm& form) {
    const auto dir = TempDir();
    SnapshotForm(form, (dir / "picture.png").string(), (dir / "picture.json").string());
    auto png = std::make_unique<TBitmap>();
    png->LoadFromFile((dir / "picture.png").string());
    std::filesystem::remove_all(dir);
    return png;
}

// The rows of the control, from its top down to `capLine`, that hold any ink.
int InkRowsAbove(const TBitmap& png, const TControl& c, int capLine) {
    int rows = 0;
    for (int y = c.Top(); y < capLine; ++y) {
        for (int x = c.Left(); x < c.Left() + c.Width(); ++x) {
            if (png.Pixel(x, y) != kWhite) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

int FirstInkRow(const TBitmap& png, const TControl& c) {
    for (int y = c.Top(); y < c.Top() + c.Height(); ++y)
        for (int x = c.Left(); x < c.Left() + c.Width(); ++x)
            if (png.Pixel(x, y) != kWhite) return y;
    return -1;
}

// The stand-in for Tahoma draws the marks over its capitals above its own ascent: a line laid
// out from that ascent loses them at the top of the control (the name reads "DOLAR" for
// "DÓLAR"). Each control that draws text is sized or placed as it would be for that text, and
// must show the marks above the capitals' cap line.
TEST_F(Paint, MarksOverCapitalsAreDrawnWholeInEveryControlThatDrawsText) {
    auto tahoma = [](TControl& c) {
        c.Font().SetName("Tahoma");
        c.Font().SetHeight(16);
        c.Font().SetStyle(TFontStyles{fsBold});
        c.Font().SetColor(clBlack);
    };
    struct Case {
        const char* what;
        std::function<TControl*(TForm&)> make;
    };
    const Case cases[] = {
        {"a label sized to its text",
         [&](TForm& f) {
             auto* l = new TLabel(&f);
             l->SetParent(&f);
             l->SetLeft(10);
             l->SetTop(10);
             tahoma(*l);
             return l;
         }},
        {"a fixed label, text at its top, words wrapped",
         [&](TForm& f) {
             auto* l = new TLabel(&f);
             l->SetParent(&f);
             l->SetAutoSize(false);
             l->SetWordWrap(true);
             l->SetBounds(10, 10, 300, 27);
             tahoma(*l);
             return l;
         }},
        {"a memo's first line",
         [&](TForm& f) {
             auto* m = new TMemo(&f);
             m->SetParent(&f);
             m->SetBorderStyle(bsNone);
             m->SetColor(clWhite);
             m->SetBounds(10, 10, 300, 60);
             tahoma(*m);
             return m;
         }},
        {"a panel as high as its caption",
         [&](TForm& f) {
             auto* p = new TPanel(&f);
             p->SetParent(&f);
             p->SetBevelOuter(bvNone);
             p->SetColor(clWhite);
             tahoma(*p);
             TCanvas measure;
             measure.Font().Assign(p->Font());
             p->SetBounds(10, 10, 300, measure.TextHeight(Utf8ToAnsi("ÁGUA")));
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        form.SetBounds(0, 0, 320, 100);
        form.SetColor(clWhite);
        TControl* control = c.make(form);
        form.Show();
        control->SetText("DOLAR AMERICANO");
        const auto plain = Picture(form);
        control->SetText(Utf8ToAnsi("DÓLAR ÁUSTRIA ÊÔÕ"));
        const auto marked = Picture(form);
        const int capLine = FirstInkRow(*plain, *control);
        ASSERT_GT(capLine, control->Top()) << "the capitals sit below the control's top";
        ASSERT_LT(capLine, control->Top() + control->Height());
        EXPECT_GE(InkRowsAbove(*marked, *control, capLine), 3)
            << "the marks over the capitals are drawn, from " << control->Top() << " to "
            << capLine;
    }
}

// The list of the capture: lines added one by one at the end of a memo on a disabled panel,
// past its height. The view must follow the end (it cannot be scrolled by hand), and a bar on
// the right must say that lines lie above.
TEST_F(Paint, AMemoFollowsLinesAddedAtItsEndAndShowsABarWhileLinesLieOutsideTheView) {
    auto form = CaptureLike();
    form->Show();
    auto* memo = dynamic_cast<TMemo*>(form->FindComponent("memLista"));
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent("panLista"));
    memo->Lines().Clear();
    std::vector<AnsiString> lines;
    for (int i = 1; i <= 20; ++i)
        lines.push_back("MOEDA " + std::to_string(i) + "       " + std::to_string(i) + ",250");
    for (const AnsiString& line : lines) memo->Lines().Add(line);
    const auto following = Picture(*form);

    // The same memo holding only the lines that fit, from the first: what the end must look like.
    TCanvas measure;
    measure.Font().Assign(memo->Font());
    const int fit = (memo->Height() - 2) / measure.TextHeight("Ag");
    ASSERT_LT(fit, 20);
    AnsiString tail;
    for (int i = 20 - fit; i < 20; ++i) tail += lines[i] + "\n";
    memo->SetText(tail);
    const auto fitting = Picture(*form);

    const int left = panel->Left(), top = panel->Top();
    const int barLeft = left + memo->Width() - 8;
    int differing = 0, barInk = 0, barInkWhenAllFit = 0;
    for (int y = top; y < top + memo->Height(); ++y) {
        for (int x = left; x < barLeft; ++x)
            differing += following->Pixel(x, y) != fitting->Pixel(x, y);
        for (int x = barLeft; x < left + memo->Width(); ++x) {
            barInk += following->Pixel(x, y) != kWhite;
            barInkWhenAllFit += fitting->Pixel(x, y) != kWhite;
        }
    }
    EXPECT_EQ(differing, 0) << "the view shows the last " << fit << " lines, the newest whole";
    EXPECT_GT(barInk, 0) << "a bar tells that lines lie above";
    EXPECT_EQ(barInkWhenAllFit, 0) << "no bar while every line is in view";
    EXPECT_EQ(memo->TopLine(), 0) << "text set as a whole is shown from its first line";
}

#ifndef _WIN32
// On Windows the fonts are the system's, measured by GDI (CanvasWin32Test.cpp).
TEST_F(Paint, TheFontsTheLayoutsNameAreMappedByTheShippedFile) {
    vcl::detail::EnsureFonts();
    // The shipped file is the whole configuration: the system's is not read (its dozens of
    // files cost milliseconds at every start, and its rules would vary between machines).
    FcStrList* files = FcConfigGetConfigFiles(nullptr);
    std::vector<std::string> read;
    while (FcChar8* file = FcStrListNext(files)) read.emplace_back(reinterpret_cast<char*>(file));
    FcStrListDone(files);
    ASSERT_EQ(read.size(), 1u) << ::testing::PrintToString(read);
    EXPECT_EQ(std::filesystem::path(read[0]).filename(), "fonts.conf");
    EXPECT_NE(read[0].rfind("/etc/", 0), 0u) << read[0];

    struct Case {
        const char* family;
        const char* expected;
    };
    const Case cases[] = {
        {"Tahoma", "Tahoma"}, {"Fixedsys", "Fixedsys"}, {"Arial", "Liberation Sans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(c.family));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        ASSERT_NE(match, nullptr);
        FcChar8* family = nullptr;
        FcPatternGetString(match, FC_FAMILY, 0, &family);
        EXPECT_STREQ(reinterpret_cast<const char*>(family), c.expected);
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
}

#endif

}  // namespace
