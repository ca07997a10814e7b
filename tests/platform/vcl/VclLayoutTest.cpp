// A form built from its layout resource: the tree, the values of every kind, the published fields
// and handlers, and the errors that name what is wrong and where.
#include <gtest/gtest.h>

#include "platform/classes/EReadError.h"
#include "platform/classes/TClassRegistry.h"
#include "platform/rtl/EResNotFound.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TShape.h"
#include "tests/support/HeadlessUi.h"

namespace {

// A control of another library, registered the way such a library registers its own.
class TGlyphButton : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // The bitmap is a member filled by Assign, so the button holds no reference to the picture the
    // caller passed in.
    void SetGlyph(const TBitmap& glyph) { m_glyph.Assign(glyph); }
    const TBitmap& Glyph() const { return m_glyph; }

private:
    TBitmap m_glyph;
};

// A registration is a statement, which namespace scope does not allow, so a lambda called on the
// spot wraps it in an initializer. It runs before a test body creates a form, and the class name
// in a layout is therefore known by then.
const bool registered = [] {
    RegisterClass<TGlyphButton, TGraphicControl>("TGlyphButton")
        .Property("Glyph", &TGlyphButton::SetGlyph);
    return true;
}();

class TfrmTeste : public TForm {
public:
    using TForm::TForm;
    TShape* blsBorda = nullptr;
    TLabel* lblTexto = nullptr;
    TPanel* panLista = nullptr;
    TMemo* memLista = nullptr;
    TGlyphButton* sbtGlyph = nullptr;
    int creates = 0;
    // Recorded while the handler runs, since a test that looks after creation sees only the final
    // state and could not tell in which order things happened.
    bool fieldsSetAtCreate = false;
    std::vector<std::string> calls;

    // Ties the names written in the layout to members of this class. The string has to match the
    // layout's name, and the member pointer carries the class the object must have, so renaming a
    // member alone breaks nothing but renaming an object in the layout does.
    static void Publish(TPublished<TfrmTeste>& p) {
        p.Field("blsBorda", &TfrmTeste::blsBorda)
            .Field("lblTexto", &TfrmTeste::lblTexto)
            .Field("panLista", &TfrmTeste::panLista)
            .Field("memLista", &TfrmTeste::memLista)
            .Field("sbtGlyph", &TfrmTeste::sbtGlyph)
            .Method("FormCreate", &TfrmTeste::FormCreate)
            .Method("FormKeyDown", &TfrmTeste::FormKeyDown)
            .Method("FormKeyPress", &TfrmTeste::FormKeyPress)
            .Method("sbtGlyphClick", &TfrmTeste::sbtGlyphClick);
    }
    // Two lines in the memo mean that its values were already read, not just that the object
    // exists. The null tests come first in the chain, so an unset memLista gives false instead of
    // a crash.
    void FormCreate(TObject* sender) {
        ++creates;
        fieldsSetAtCreate =
            sender == this && lblTexto && memLista && memLista->Lines().Count() == 2;
    }
    void FormKeyDown(TObject*, WORD& key, TShiftState) {
        calls.push_back("down " + std::to_string(key));
    }
    void FormKeyPress(TObject*, char& key) { calls.push_back(std::string("press ") + key); }
    // A wrong sender is logged as "click ?", which makes the comparison of calls in the test fail.
    void sbtGlyphClick(TObject* sender) {
        calls.push_back(sender == sbtGlyph ? "click sbtGlyph" : "click ?");
    }
};

class TfrmQuebrado : public TForm {
public:
    using TForm::TForm;
    TLabel* lblTexto = nullptr;
    static void Publish(TPublished<TfrmQuebrado>& p) {
        p.Field("lblTexto", &TfrmQuebrado::lblTexto);
    }
};

// Publishes nothing and has no layout resource, so creating it ends in EResNotFound.
class TfrmSemLayout : public TForm {
public:
    using TForm::TForm;
    static void Publish(TPublished<TfrmSemLayout>&) {}
};

// The field's class does not match the layout's object.
class TfrmCampoErrado : public TForm {
public:
    using TForm::TForm;
    TMemo* lblTexto = nullptr;
    static void Publish(TPublished<TfrmCampoErrado>& p) {
        p.Field("lblTexto", &TfrmCampoErrado::lblTexto).ClassName("TfrmQuebrado");
    }
};

class Layout : public ::testing::Test {
protected:
    void SetUp() override { Headless(); }
};

TEST_F(Layout, BuildsTheTreeWithEveryValueKindAndRunsOnCreateWithTheFieldsSet) {
    ASSERT_TRUE(registered);
    std::unique_ptr<TfrmTeste> form = TForm::Create<TfrmTeste>();

    EXPECT_EQ(form->Name(), "frmTeste");
    EXPECT_EQ(form->LayoutClassName(), "TfrmTeste");
    // Accented letters are written as single 1252 bytes. A hex escape swallows any hex digit after
    // it, so a letter from a to f right behind one needs the literal split in two.
    EXPECT_EQ(form->Caption(), "Informe a cota\xE7\xE3o do dia");
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->ClientWidth(), 514);
    EXPECT_EQ(form->ClientHeight(), 339);
    EXPECT_EQ(form->Width(), 514) << "without a border the outer size is the client size";
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->creates, 1);
    EXPECT_TRUE(form->fieldsSetAtCreate);

    ASSERT_NE(form->blsBorda, nullptr);
    EXPECT_EQ(form->blsBorda->Pen().Color(), TColor(2907084));
    EXPECT_EQ(form->blsBorda->Pen().Width(), 2);
    EXPECT_EQ(form->blsBorda->Brush().Color(), clWhite);
    EXPECT_EQ(form->blsBorda->Parent(), form.get());
    EXPECT_EQ(form->blsBorda->Owner(), form.get());

    TLabel& label = *form->lblTexto;
    EXPECT_EQ(label.Caption(), "it's\xE7 ok");
    EXPECT_EQ(label.Tag(), -3);
    EXPECT_EQ(label.BoundsRect().left, 36);
    EXPECT_EQ(label.Width(), 437) << "AutoSize = False keeps the size";
    EXPECT_EQ(label.Height(), 27);
    EXPECT_TRUE(label.Transparent());
    EXPECT_TRUE(label.WordWrap());
    EXPECT_EQ(label.Font().Name(), "Tahoma") << "the parts of the font not set come from the form";
    EXPECT_EQ(label.Font().Height(), 16);
    EXPECT_EQ(label.Font().Color(), clNavy);
    EXPECT_TRUE(label.Font().Style().Contains(fsBold));
    EXPECT_FALSE(label.ParentFont());

    ASSERT_NE(form->memLista, nullptr);
    EXPECT_EQ(form->memLista->Parent(), form->panLista)
        << "an object inside a control is placed in it";
    EXPECT_EQ(form->memLista->Owner(), form.get()) << "the form owns everything";
    EXPECT_FALSE(form->panLista->Enabled());
    EXPECT_EQ(form->panLista->BevelOuter(), bvNone);
    EXPECT_TRUE(form->memLista->ReadOnly());
    // An assertion, since the lines are indexed right below.
    ASSERT_EQ(form->memLista->Lines().Count(), 2);
    EXPECT_EQ(form->memLista->Lines()[0],
              "ValorCotZero|Valor da cota\xE7\xE3o deve ser maior que zero.");
    EXPECT_EQ(form->memLista->Lines()[1], "SAIR|Sair");
    EXPECT_EQ(form->memLista->Text(),
              "ValorCotZero|Valor da cota\xE7\xE3o deve ser maior que zero.\r\nSAIR|Sair\r\n")
        << "a memo's text is its lines";

    ASSERT_NE(form->sbtGlyph, nullptr);
    EXPECT_EQ(form->sbtGlyph->Glyph().Width(), 4);
    EXPECT_EQ(form->sbtGlyph->Glyph().Height(), 3);
    // The picture is 4 pixels wide, so x = 3 is the last column: the two checks read both ends of
    // the top row.
    EXPECT_EQ(form->sbtGlyph->Glyph().Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(form->sbtGlyph->Glyph().Pixel(3, 0), 0u) << "the picture keeps its alpha";

    // Handlers bound by name run with their sender.
    form->sbtGlyph->Click();
    // The handlers take the key by reference, so each needs a variable. They are called directly,
    // past the form's routing, and VK_BACK is 8, hence "down 8".
    WORD key = VK_BACK;
    form->OnKeyDown(form.get(), key, {});
    char c = 'x';
    form->OnKeyPress(form.get(), c);
    EXPECT_EQ(form->calls, (std::vector<std::string>{"click sbtGlyph", "down 8", "press x"}));
    EXPECT_FALSE(form->HandleAllocated()) << "creation makes no window";
}

TEST_F(Layout, ErrorsNameTheFormTheThingAndTheLine) {
    // EXPECT_THROW would check only the type; catching the error by hand gives access to its line
    // and message.
    try {
        TForm::Create<TfrmQuebrado>();
        FAIL() << "an unknown property must fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Line(), 5);
        const std::string message = e.Message();
        EXPECT_NE(message.find("TfrmQuebrado"), std::string::npos) << message;
        EXPECT_NE(message.find("TLabel.Cor"), std::string::npos) << message;
        EXPECT_NE(message.find("linha 5"), std::string::npos) << message;
    }
    try {
        TForm::Create<TfrmCampoErrado>();
        FAIL() << "a field of another class must fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Line(), 3);
        EXPECT_NE(e.Message().find("TMemo"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("TLabel"), std::string::npos) << e.Message();
    }
    // No layout was read here, so there is no line to check, only the type of the error.
    EXPECT_THROW(TForm::Create<TfrmSemLayout>(), EResNotFound);
}

TEST_F(Layout, AFormMadeWithAnOwnerIsTheOwnersToFreeAndAFailedOneLeavesIt) {
    // The screen's form list is shared by the whole program, so the counts below are compared with
    // this start value and not with zero.
    const int formsBefore = Screen->FormCount();
    {
        TComponent owner(nullptr);
        // With an owner, Create returns a reference instead of a unique_ptr. The form must not be
        // deleted through a smart pointer as well, since the owner frees it at the end of this
        // block.
        TfrmTeste& form = TForm::Create<TfrmTeste>(owner);
        EXPECT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.FindComponent("frmTeste"), &form);
        // This failure comes while the owner already holds a good form, so the checks after it
        // show that only the broken one was removed: one component, and one form more than at the
        // start.
        EXPECT_THROW(TForm::Create<TfrmQuebrado>(owner), EReadError);
        EXPECT_EQ(owner.ComponentCount(), 1) << "the broken form is gone from the owner's list";
        EXPECT_EQ(Screen->FormCount(), formsBefore + 1);
    }
    EXPECT_EQ(Screen->FormCount(), formsBefore) << "the owner freed its form";
}

}  // namespace
