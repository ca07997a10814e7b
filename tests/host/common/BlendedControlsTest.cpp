// The drawn shape and button: read from a layout by their property names, and their faces as
// they show on screen (pixels of the window's picture).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/common/TBlendedBitBtn.h"
#include "host/common/TBlendedShape.h"
#include "host/common/TMessages.h"
#include "platform/classes/TClassRegistry.h"
#include "platform/classes/TLayoutReader.h"
#include "platform/vcl/SnapshotForm.h"
#include "platform/vcl/TForm.h"
#include "tests/support/HeadlessUi.h"

namespace {

// The form the layout is read into. Its control pointers stay null until the reader matches the
// layout's object names to the published ones, and each test reads a fresh form, so clicks starts
// from zero every time.
class TfrmTeste : public TForm {
public:
    using TForm::TForm;
    TBlendedShape* blsCabec = nullptr;
    TBlendedBitBtn* sbt1 = nullptr;
    TMessages* msgPadrao = nullptr;
    int clicks = 0;
    void sbt1Click(TObject*) { ++clicks; }
    // Ties the names used in the layout to members. A name here must be spelled as in kLayout: the
    // three objects fill the fields, and "OnClick = sbt1Click" finds its handler through the
    // Method entry.
    static void Publish(TPublished<TfrmTeste>& p) {
        p.Field("blsCabec", &TfrmTeste::blsCabec)
            .Field("sbt1", &TfrmTeste::sbt1)
            .Field("msgPadrao", &TfrmTeste::msgPadrao)
            .Method("sbt1Click", &TfrmTeste::sbt1Click);
    }
};

// The pixel probes below depend on these bounds. The button covers x 20 to 139 and y 80 to 139, so
// its centre is 80, 110; the shape covers x 4 to 295 and y 4 to 43. Moving or resizing either
// means changing the probes too. The white form colour is what the cut corners are compared with.
const char* const kLayout = R"(
object frmTeste: TfrmTeste
  Left = 100
  Top = 100
  Width = 300
  Height = 200
  BorderStyle = bsNone
  Color = clWhite
  object blsCabec: TBlendedShape
    Left = 4
    Top = 4
    Width = 292
    Height = 40
    Shape = stRoundRect
    Pen.Style = psClear
  end
  object sbt1: TBlendedBitBtn
    Left = 20
    Top = 80
    Width = 120
    Height = 60
    Tag = 49
    Shape = stRoundRect
    Pen.Style = psClear
    Brush.Color = clGray
    Caption = '1'
    Font.Name = 'Arial'
    Font.Height = 24
    Font.Color = clWhite
    Font.Style = [fsBold]
    DownColor = clWindowText
    DownFontColor = clWindow
    DisabledColor = 13421772
    DisabledFontColor = clWhite
    OnClick = sbt1Click
  end
  object msgPadrao: TMessages
    Messages.Strings = (
      'ValorCotZero|Valor da cota'#231#227'o deve ser maior que zero.'
      'SAIR|Sair')
  end
end
)";

// The form is made without an owner, so the returned pointer alone keeps it and its controls
// alive. Tests must hold it for as long as they use a control or the window handle.
std::unique_ptr<TfrmTeste> ReadForm() {
    auto form = std::make_unique<TfrmTeste>(nullptr);
    TPublished<TfrmTeste> published;
    TfrmTeste::Publish(published);
    TLayoutReader::Read(*form, *FindClassInfo(typeid(TForm)), "TfrmTeste", published, kLayout,
                        nullptr);
    return form;
}

// The face and text colours of the control `name` as the form's snapshot tree gives them.
std::pair<std::string, std::string> TreeColors(TForm& form, const std::string& name) {
    const nlohmann::json tree = nlohmann::json::parse(DescribeForm(form));
    // Looks only at the form's direct children, which is enough for this flat layout. An unknown
    // name gives two empty strings, so the comparison fails instead of throwing.
    for (const auto& node : tree["children"])
        if (node["name"] == name) return {node["color"], node["font"]["color"]};
    return {};
}

// A TColor keeps red in its lowest byte, while Pixel gives 0xRRGGBB, so the bytes are swapped:
// 0x0000FF (red) becomes 0xFF0000.
std::uint32_t Rgb(TColor c) {
    return static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
}

TEST(BlendedControls, AreStreamedFromALayoutByTheirPropertyNames) {
    Headless();
    auto form = ReadForm();
    ASSERT_NE(form->sbt1, nullptr);
    const TBlendedBitBtn& b = *form->sbt1;
    EXPECT_EQ(b.Tag(), 49);
    EXPECT_EQ(b.Caption(), "1");
    EXPECT_EQ(b.Shape(), stRoundRect);
    EXPECT_EQ(form->sbt1->Pen().Style(), psClear);
    EXPECT_EQ(form->sbt1->Brush().Color(), clGray);
    EXPECT_EQ(b.Font().Name(), "Arial");
    EXPECT_EQ(b.Font().Height(), 24);
    EXPECT_TRUE(b.Font().Style().Contains(fsBold));
    EXPECT_EQ(b.DownColor(), clWindowText);
    EXPECT_EQ(b.DownFontColor(), clWindow);
    EXPECT_EQ(b.DisabledColor(), TColor(13421772));
    EXPECT_EQ(b.DisabledFontColor(), clWhite);
    // Called directly, with no window or mouse, to show that the handler's name was bound to this
    // very form. A null sender will do, because sbt1Click ignores its argument.
    b.OnClick(nullptr);
    EXPECT_EQ(form->clicks, 1);
    ASSERT_NE(form->blsCabec, nullptr);
    EXPECT_EQ(form->blsCabec->Shape(), stRoundRect);
    ASSERT_NE(form->msgPadrao, nullptr);
    EXPECT_EQ(form->msgPadrao->Msg("ValorCotZero"),
              "Valor da cotação deve ser maior que zero."_ansi);
    EXPECT_EQ(form->msgPadrao->Msg("SAIR"), "Sair");
}

// The steps share one form and build on each other: the click count is 0 after the release
// outside, 1 after the release inside, and must still be 1 after the disabled button is pressed.
TEST(BlendedControls, ButtonShowsItsPressedAndDisabledFacesAndClicksOnlyOnAReleaseInside) {
    Headless();
    auto form = ReadForm();
    TBlendedBitBtn& b = *form->sbt1;
    // Without a caption, no text can cover the glyph at the centre probe.
    b.SetCaption("");
    b.Glyph().SetSize(16, 16);
    b.Glyph().Canvas().Brush().SetColor(clRed);
    b.Glyph().Canvas().FillRect(Rect(0, 0, 16, 16));
    // A different colour from the normal glyph, so that the centre pixel tells which of the two
    // pictures was drawn.
    b.GlyphDisabled().SetSize(16, 16);
    b.GlyphDisabled().Canvas().Brush().SetColor(clBlue);
    b.GlyphDisabled().Canvas().FillRect(Rect(0, 0, 16, 16));
    form->Show();
    Settle();
    const HWND w = form->Handle();
    // Face probe: 10 px in from the left edge, level with the middle; glyph probe: the centre.
    const int fx = 30, fy = 110, gx = 80, gy = 110;
    enum class Mouse { Down, Move, Up };
    auto event = [&](Mouse what, int x, int y) {
        if (what == Mouse::Move)
            InjectMove(w, x, y);
        else
            InjectButton(w, x, y, what == Mouse::Down);
        // Runs the messages the input caused, painting included, before the next check reads the
        // state or the pixels.
        Settle();
    };

    // The snapshot's tree tells the face as the pixels show it, in every state.
    using Colors = std::pair<std::string, std::string>;
    EXPECT_EQ(Pixel(w, fx, fy), 0x808080u);
    EXPECT_EQ(TreeColors(*form, "sbt1"), Colors("#808080", "#FFFFFF"));
    EXPECT_EQ(TreeColors(*form, "blsCabec").first, "#F7F9FC") << "the gradient's top";
    EXPECT_EQ(Pixel(w, gx, gy), 0xFF0000u);
    EXPECT_EQ(Pixel(w, 20, 80), 0xFFFFFFu) << "the rounded corner shows what lies below";

    event(Mouse::Down, gx, gy);
    EXPECT_TRUE(b.Down());
    EXPECT_EQ(Pixel(w, fx, fy), Rgb(clWindowText));
    EXPECT_EQ(TreeColors(*form, "sbt1"), Colors("#000000", "#FFFFFF"));
    EXPECT_EQ(Pixel(w, gx, gy), 0xFF0000u);
    event(Mouse::Move, 250, 20);  // held, outside: the normal face again
    EXPECT_FALSE(b.Down());
    EXPECT_EQ(Pixel(w, fx, fy), 0x808080u);
    event(Mouse::Up, 250, 20);  // released outside: no click
    EXPECT_EQ(form->clicks, 0);

    event(Mouse::Down, gx, gy);
    // Five pixels from where it was pressed, at x 85, but still inside the button, so it counts as
    // a click.
    event(Mouse::Up, gx + 5, gy);
    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(Pixel(w, fx, fy), 0x808080u);

    b.SetEnabled(false);
    Settle();
    // DisabledColor is 13421772 in the layout, which is 0xCCCCCC.
    EXPECT_EQ(Pixel(w, fx, fy), 0xCCCCCCu);
    EXPECT_EQ(TreeColors(*form, "sbt1"), Colors("#CCCCCC", "#FFFFFF"));
    EXPECT_EQ(Pixel(w, gx, gy), 0x0000FFu) << "the disabled picture";
    event(Mouse::Down, gx, gy);
    event(Mouse::Up, gx, gy);
    EXPECT_EQ(form->clicks, 1) << "a disabled button took a click";
    EXPECT_EQ(Pixel(w, fx, fy), 0xCCCCCCu);
    form->Hide();
}

TEST(BlendedControls, ShapeFillsWithAGradientInsideRoundedCorners) {
    Headless();
    auto form = ReadForm();
    form->Show();
    Settle();
    const HWND w = form->Handle();
    // Column 150 is the middle of the shape, clear of the rounded corners; rows 6 and 41 lie two
    // pixels inside its first and last rows, 4 and 43.
    const std::uint32_t top = Pixel(w, 150, 6), bottom = Pixel(w, 150, 41);
    // A plain sum of the three channels, from 0 for black to 765 for white, is enough to order two
    // shades.
    auto luma = [](std::uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
    EXPECT_GT(luma(top), luma(bottom)) << std::hex << top << " over " << bottom;
    // White is the form's own colour, so finding it here would mean that the fill stops short of
    // the lower edge.
    EXPECT_NE(bottom, 0xFFFFFFu);
    EXPECT_EQ(Pixel(w, 4, 4), 0xFFFFFFu) << "the corner is cut";
    form->Hide();
}

}  // namespace
