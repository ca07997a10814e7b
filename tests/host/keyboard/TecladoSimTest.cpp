// The simulated display: its two lines, its window beside the active one, and the keys that
// stay with the window the operator types in.
#include <gtest/gtest.h>

#include "host/keyboard/Teclado.h"
#include "host/keyboard/TfrmVisorSimulado.h"
#include "platform/vcl/TForm.h"
#include "tests/support/HeadlessUi.h"

namespace {

using hostkeyboard::detail::SimJanela;

TEST(TecladoSim, ShowsTheTwoLinesBesideTheActiveWindowWithoutTakingTheKeys) {
    Headless();
    TForm capture(nullptr);
    capture.SetBorderStyle(bsNone);
    capture.SetBounds(20, 120, 514, 339);  // room on its right for the display
    int keys = 0;
    capture.OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++keys; };
    capture.Show();
    Settle();
    const HWND owner = capture.Handle();

    SelecionaTeclado("sim");
    EXPECT_TRUE(Teclado_OK());
    EXPECT_EQ(SimJanela(), nullptr) << "the window waits for the first write";
    ProcTeclGoToXY(1, 1);
    ProcTeclDispStr("DOLAR 17/12/2026");
    ProcTeclGoToXY(2, 22);
    ProcTeclDispStr("          ");
    ProcTeclGoToXY(2, 22);
    ProcTeclDispStr("5,1");
    ProcTeclGoToXY(1, 38);
    ProcTeclDispStr("ABCDEF");  // cut at column 40, nothing on row 2
    Settle();

    const std::string row1 = std::string("DOLAR 17/12/2026") + std::string(21, ' ') + "ABC";
    const std::string row2 = std::string(21, ' ') + "5,1" + std::string(16, ' ');
    EXPECT_EQ(TecladoConteudo()[0], row1);
    EXPECT_EQ(TecladoConteudo()[1], row2);
    ASSERT_NE(SimJanela(), nullptr);
    EXPECT_EQ(SimJanela()->Linha(1), row1);
    EXPECT_EQ(SimJanela()->Linha(2), row2);

    const HWND visor = SimJanela()->Handle();
    EXPECT_TRUE(IsWindowVisible(visor));
    RECT v{}, o{};
    GetWindowRect(visor, &v);
    GetWindowRect(owner, &o);
    EXPECT_EQ(v.left, o.right + 8);
    EXPECT_EQ(v.top, o.top);
    EXPECT_LE(v.right, Headless().screenWidth());
    // A dark ground (the margin).
    EXPECT_LT(Pixel(visor, 3, 3), 0x404040u);

    EXPECT_EQ(GetActiveWindow(), owner) << "the display took the activation";
    Headless().injectKeyPress(nullptr, VK_DELETE);
    Settle();
    EXPECT_EQ(keys, 1) << "a key went elsewhere than the capture window";
    // A tap on the display leaves the activation, and with it the keys, where they were. On
    // Windows a click activates the window it lands on unless that window refuses it.
    Headless().injectClick(visor, 20, 20);
    Settle();
    EXPECT_EQ(GetActiveWindow(), owner) << "a click on the display took the activation";
    Headless().injectKeyPress(nullptr, VK_DELETE);
    Settle();
    EXPECT_EQ(keys, 2) << "after a click on the display, a key went elsewhere";

    SelecionaTeclado("none");
    EXPECT_EQ(SimJanela(), nullptr);
    EXPECT_FALSE(IsWindow(visor));
    EXPECT_FALSE(Teclado_OK());
}

}  // namespace
