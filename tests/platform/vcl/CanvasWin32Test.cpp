// The Windows canvas device's own parts: the window's fonts as GDI measures them. Its coverage
// rasteriser is tested on both systems: CoverageRasterTest.cpp.
#include <gtest/gtest.h>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCanvasDevice.h"

namespace {

// The window's fonts are the faces in the system's fonts folder, measured by GDI: another face
// stands in silently for a missing one, and the layouts' sizes are then off. Fixedsys is the
// raster face of 8 by 15 pixels, whatever height is asked.
TEST(GdiPlusCanvasDevice, TheWindowsFontsAreMeasuredByGdi) {
    const auto measure = [](const char* face, bool bold, const char* text) {
        TCanvas c;
        c.Font().SetName(face);
        c.Font().SetHeight(13);
        if (bold) c.Font().SetStyle(TFontStyles{fsBold});
        return TTextSize{c.TextWidth(Utf8ToAnsi(text)), c.TextHeight(Utf8ToAnsi(text))};
    };
    const TTextSize tahoma = measure("Tahoma", false, "Informe a cotação do dia");
    EXPECT_EQ(tahoma.width, 153) << "GDI's width of the prompt in Tahoma at 13 pixels";
    EXPECT_GT(measure("Tahoma", true, "Informe a cotação do dia").width, tahoma.width);
    const TTextSize fixed = measure("Fixedsys", false, "EURO      6,250");
    EXPECT_EQ(fixed.width, 15 * 8);
    EXPECT_EQ(fixed.height, 15);
}

}  // namespace
