// The UI library's streamable classes, their enumerations and the image converters, registered
// once when the library is loaded. All in one place so that base classes come before the classes
// that name them (static initialisers of different sources run in no fixed order); the classes
// library's own come first, asked for explicitly.
#include "platform/vcl/VclRegistration.h"

#include "platform/classes/TClassRegistry.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TIcon.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TPanel.h"
#include "platform/vcl/TShape.h"
#include "platform/vcl/VclTexts.h"

namespace {

// Turns a layout value into a new picture by taking its text as the name of a resource in the
// module the reader passes along. TBitmap and TIcon both go through it as value converters, and
// TForm's Icon calls it directly. Each call makes its own object, so two properties naming the
// same resource do not share one picture.
template <class Picture>
std::shared_ptr<Picture> pictureFromResource(const TLayoutValue& value,
                                             const TReadContext& context) {
    // The value's text is a resource name only when the kind is String. Both failure paths count
    // on Fail not returning: after this one the code goes straight on to load value.text.
    if (value.kind != TLayoutValue::Kind::String) {
        context.Fail(FormatText(vcl::texts::ImageProperty, {context.propertyPath}));
    }
    auto picture = std::make_shared<Picture>();
    try {
        picture->LoadFromResourceName(context.resourceModule, value.text);
    } catch (const Exception& e) {
        // A load error says what went wrong but not where, so the property's path goes in front:
        // path P and message M give "P: M". Only Exception and its descendants are reworded;
        // anything else thrown passes through as it is.
        context.Fail(context.propertyPath + ": " + e.Message());
    }
    return picture;
}

// Ties the names a layout may use to the enumerators, one table per type. The tables are written
// by hand and nothing derives them from the enums: an enumerator added in VclTypes.h stays unknown
// to layouts until its pair is added here.
void registerEnums() {
    // The one table registered with the extra `true` argument; the other calls leave it out.
    RegisterEnum<TColor>({{"clBlack", clBlack},
                          {"clMaroon", clMaroon},
                          {"clGreen", clGreen},
                          {"clOlive", clOlive},
                          {"clNavy", clNavy},
                          {"clPurple", clPurple},
                          {"clTeal", clTeal},
                          {"clGray", clGray},
                          {"clSilver", clSilver},
                          {"clRed", clRed},
                          {"clLime", clLime},
                          {"clYellow", clYellow},
                          {"clBlue", clBlue},
                          {"clFuchsia", clFuchsia},
                          {"clAqua", clAqua},
                          {"clWhite", clWhite},
                          {"clScrollBar", clScrollBar},
                          {"clBackground", clBackground},
                          {"clActiveCaption", clActiveCaption},
                          {"clInactiveCaption", clInactiveCaption},
                          {"clMenu", clMenu},
                          {"clWindow", clWindow},
                          {"clWindowFrame", clWindowFrame},
                          {"clMenuText", clMenuText},
                          {"clWindowText", clWindowText},
                          {"clCaptionText", clCaptionText},
                          {"clActiveBorder", clActiveBorder},
                          {"clInactiveBorder", clInactiveBorder},
                          {"clAppWorkSpace", clAppWorkSpace},
                          {"clHighlight", clHighlight},
                          {"clHighlightText", clHighlightText},
                          {"clBtnFace", clBtnFace},
                          {"clBtnShadow", clBtnShadow},
                          {"clGrayText", clGrayText},
                          {"clBtnText", clBtnText},
                          {"clInactiveCaptionText", clInactiveCaptionText},
                          {"clBtnHighlight", clBtnHighlight},
                          {"cl3DDkShadow", cl3DDkShadow},
                          {"cl3DLight", cl3DLight},
                          {"clInfoText", clInfoText},
                          {"clInfoBk", clInfoBk},
                          {"clNone", clNone}},
                         true);
    // Registers the single styles; TFontStyles is the set built over this enum.
    RegisterEnum<TFontStyle>({{"fsBold", fsBold},
                              {"fsItalic", fsItalic},
                              {"fsUnderline", fsUnderline},
                              {"fsStrikeOut", fsStrikeOut}});
    RegisterEnum<TAlignment>({{"taLeftJustify", taLeftJustify},
                              {"taRightJustify", taRightJustify},
                              {"taCenter", taCenter}});
    RegisterEnum<TTextLayout>({{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}});
    // Tables are kept per type, because values repeat between enums: bsSolid and bsNone are both
    // 0, bsClear and bsSingle both 1, although all four share the "bs" prefix. A name registered
    // under the wrong type would turn into an unrelated style.
    RegisterEnum<TBrushStyle>({{"bsSolid", bsSolid}, {"bsClear", bsClear}});
    RegisterEnum<TPenStyle>(
        {{"psSolid", psSolid}, {"psDash", psDash}, {"psDot", psDot}, {"psClear", psClear}});
    RegisterEnum<TShapeType>({{"stRectangle", stRectangle},
                              {"stSquare", stSquare},
                              {"stRoundRect", stRoundRect},
                              {"stRoundSquare", stRoundSquare},
                              {"stEllipse", stEllipse},
                              {"stCircle", stCircle}});
    RegisterEnum<TBevelCut>({{"bvNone", bvNone},
                             {"bvLowered", bvLowered},
                             {"bvRaised", bvRaised},
                             {"bvSpace", bvSpace}});
    // One table serves both forms and memos, so it holds all six styles; nothing here narrows the
    // choice for a memo.
    RegisterEnum<TFormBorderStyle>({{"bsNone", bsNone},
                                    {"bsSingle", bsSingle},
                                    {"bsSizeable", bsSizeable},
                                    {"bsDialog", bsDialog},
                                    {"bsToolWindow", bsToolWindow},
                                    {"bsSizeToolWin", bsSizeToolWin}});
    RegisterEnum<TPosition>({{"poDesigned", poDesigned},
                             {"poDefault", poDefault},
                             {"poScreenCenter", poScreenCenter},
                             {"poDesktopCenter", poDesktopCenter},
                             {"poMainFormCenter", poMainFormCenter},
                             {"poOwnerFormCenter", poOwnerFormCenter}});
}

// Describes each class by its base and by what it adds to it. A TLabel's Left or Font is not
// listed again on TLabel: it belongs to TControl, two steps up through TGraphicControl. Keep a new
// class below its base in this order.
void registerClasses() {
    // TFont, TBrush and TPen are persistent objects, not components: below they appear only as
    // nested parts of a control, Font in TControl, Brush and Pen in TShape.
    RegisterClass<TFont, TPersistent>("TFont")
        .Property("Name", &TFont::SetName)
        .Property("Height", &TFont::SetHeight)
        .Property("Size", &TFont::SetSize)
        .Property("Style", &TFont::SetStyle)
        .Property("Color", &TFont::SetColor);
    RegisterClass<TBrush, TPersistent>("TBrush")
        .Property("Color", &TBrush::SetColor)
        .Property("Style", &TBrush::SetStyle);
    RegisterClass<TPen, TPersistent>("TPen")
        .Property("Color", &TPen::SetColor)
        .Property("Width", &TPen::SetWidth)
        .Property("Style", &TPen::SetStyle);

    // Properties are bound to setters, so a value from a layout takes the same path as one set in
    // code, side effects included. Nested names the accessor of an object the control already has,
    // whose own properties are then addressed; Event names the handler member.
    RegisterClass<TControl, TComponent>("TControl")
        .Property("Left", &TControl::SetLeft)
        .Property("Top", &TControl::SetTop)
        .Property("Width", &TControl::SetWidth)
        .Property("Height", &TControl::SetHeight)
        .Property("ClientWidth", &TControl::SetClientWidth)
        .Property("ClientHeight", &TControl::SetClientHeight)
        .Property("Visible", &TControl::SetVisible)
        .Property("Enabled", &TControl::SetEnabled)
        .Property("Caption", &TControl::SetCaption)
        .Property("Text", &TControl::SetText)
        .Property("Color", &TControl::SetColor)
        .Property("ParentColor", &TControl::SetParentColor)
        .Property("ParentFont", &TControl::SetParentFont)
        .Nested("Font", &TControl::Font)
        .Event("OnClick", &TControl::OnClick)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseUp", &TControl::OnMouseUp)
        .Event("OnMouseMove", &TControl::OnMouseMove);
    // Adds nothing of its own, but TLabel and TShape name it as their base, so it needs an entry
    // before theirs. TCustomControl is there for TPanel in the same way.
    RegisterClass<TGraphicControl, TControl>("TGraphicControl");
    // Keyboard and focus events start at this level: a TGraphicControl descendant such as TLabel
    // has the mouse events of TControl but none of these.
    RegisterClass<TWinControl, TControl>("TWinControl")
        .Property("TabStop", &TWinControl::SetTabStop)
        .Event("OnKeyDown", &TWinControl::OnKeyDown)
        .Event("OnKeyUp", &TWinControl::OnKeyUp)
        .Event("OnKeyPress", &TWinControl::OnKeyPress)
        .Event("OnEnter", &TWinControl::OnEnter)
        .Event("OnExit", &TWinControl::OnExit);
    RegisterClass<TCustomControl, TWinControl>("TCustomControl");
    // A form is the root of its own layout and never a nested object: no factory.
    RegisterClass<TForm, TWinControl>("TForm")
        .Property("BorderStyle", &TForm::SetBorderStyle)
        .Property("Position", &TForm::SetPosition)
        .Property("KeyPreview", &TForm::SetKeyPreview)
        .Property("Icon",
                  [](TForm& form, const TLayoutValue& value, const TReadContext& context) {
                      // The loaded icon is a temporary that lives until the end of this statement;
                      // the form keeps its own icon object and is assigned from it. When loading
                      // fails, Assign is not reached.
                      form.Icon().Assign(*pictureFromResource<TIcon>(value, context));
                  })
        .Event("OnCreate", &TForm::OnCreate)
        .Event("OnActivate", &TForm::OnActivate)
        .Event("OnDeactivate", &TForm::OnDeactivate)
        .Event("OnShow", &TForm::OnShow)
        .Event("OnHide", &TForm::OnHide);
    RegisterClass<TLabel, TGraphicControl>("TLabel")
        .Property("Alignment", &TLabel::SetAlignment)
        .Property("Layout", &TLabel::SetLayout)
        .Property("Transparent", &TLabel::SetTransparent)
        .Property("WordWrap", &TLabel::SetWordWrap)
        .Property("AutoSize", &TLabel::SetAutoSize);
    // BorderStyle and Alignment also occur on other classes; each entry binds the setter of its
    // own class, so equal names do not mix.
    RegisterClass<TMemo, TWinControl>("TMemo")
        .Nested("Lines", &TMemo::Lines)
        .Property("ReadOnly", &TMemo::SetReadOnly)
        .Property("BorderStyle", &TMemo::SetBorderStyle)
        .Property("WordWrap", &TMemo::SetWordWrap)
        .Property("Alignment", &TMemo::SetAlignment);
    RegisterClass<TPanel, TCustomControl>("TPanel")
        .Property("BevelOuter", &TPanel::SetBevelOuter)
        .Property("BevelInner", &TPanel::SetBevelInner)
        .Property("BevelWidth", &TPanel::SetBevelWidth)
        .Property("Alignment", &TPanel::SetAlignment);
    // Brush and Pen are reached as nested objects, so their colours and styles are those
    // registered for TBrush and TPen above.
    RegisterClass<TShape, TGraphicControl>("TShape")
        .Property("Shape", &TShape::SetShape)
        .Nested("Brush", &TShape::Brush)
        .Nested("Pen", &TShape::Pen);
}

// The variable exists for its initialiser: the comma operator runs the registration, which returns
// nothing, and yields true. If another library has already called RegisterVclClasses, this call
// finds the work done.
const bool g_registeredAtLoad = (RegisterVclClasses(), true);

}  // namespace

// The function-local static makes concurrent first callers wait for the one that is registering.
// If a step throws, the static stays uninitialised and the next call starts again from the first
// step. No step may call this function itself: re-entering the initialisation of a static is
// undefined behaviour.
void RegisterVclClasses() {
    // Once per load of the library, however many libraries above it ask first.
    static const bool registered = [] {
        // Has to come first: TPersistent and TComponent are the bases named by the first entries
        // of registerClasses.
        RegisterPersistentClasses();
        registerEnums();
        // No class registered here has a bitmap property; the converter is there for classes that
        // register after this library.
        RegisterValueConverter<TBitmap>(pictureFromResource<TBitmap>);
        RegisterValueConverter<TIcon>(pictureFromResource<TIcon>);
        registerClasses();
        return true;
    }();
    (void)registered;
}
