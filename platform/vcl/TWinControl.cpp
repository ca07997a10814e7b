/*
 * Keeps an unowned list of child controls and carries painting, hit-testing, focus and font or
 * colour changes between them and the form. The list's order is also the stacking order, with
 * windowed children above graphic ones, and ControlAtPos and PaintTo must agree on it. Window
 * handles and focus belong to the form, which is looked up through ParentForm() at each call, so a
 * control without a form has neither.
 */
#include "platform/vcl/TWinControl.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/VclTexts.h"

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // The children are destroyed by their owner, maybe later: cut them loose now so that they
    // never reach back into this half-destroyed parent, and so that the form forgets any of them
    // it has captured or focused.
    if (TForm* form = ParentForm(); form && form != this) form->ControlRemoved(this);
    for (TControl* child : m_controls) child->m_parent = nullptr;
    m_controls.clear();
}

TControl* TWinControl::Controls(int index) const {
    return m_controls.at(static_cast<std::size_t>(index));
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
    // The right and bottom edges are outside: a child at left 10 with width 20 is hit from 10 to
    // 29, so neighbours that touch never share a point.
    auto hits = [x, y](const TControl* c) {
        return c->Visible() && x >= c->Left() && x < c->Left() + c->Width() && y >= c->Top() &&
               y < c->Top() + c->Height();
    };
    // Searches backwards, since PaintTo paints later children over earlier ones. Windowed children
    // get a pass of their own first, so an earlier windowed child still wins over a later graphic
    // one.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if (dynamic_cast<const TWinControl*>(*it) && hits(*it)) return *it;
    }
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if (!dynamic_cast<const TWinControl*>(*it) && hits(*it)) return *it;
    }
    return nullptr;
}

// Controls on the same form share its one window; without a form there is nothing to return, hence
// the exception.
HWND TWinControl::Handle() {
    TForm* form = ParentForm();
    if (!form) throw EInvalidOperation(FormatText(vcl::texts::NoParentForm, {Name()}));
    return form->Handle();
}

bool TWinControl::HandleAllocated() const {
    const TForm* form = ParentForm();
    return form && form->HandleAllocated();
}

bool TWinControl::CanFocus() const {
    return ParentForm() && Showing() && EnabledWithParents();
}

// Throws rather than ignoring a control that is hidden, disabled or on no form. When the control
// is itself the form, there is no active control to set.
void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation(FormatText(vcl::texts::CannotFocus, {Name()}));
    TForm* form = ParentForm();
    if (form != this) form->SetActiveControl(this);
}

bool TWinControl::Focused() const {
    const TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

// Paints this control first and its children over it. The canvas's origin must already be at this
// control's top left corner, as paintChild arranges for each child.
void TWinControl::PaintTo(TCanvas& canvas) {
    PaintBackground(canvas);
    PaintWindow(canvas);
    // Read once, in this control's coordinates, the same ones the children's Left() and Top() use,
    // so the two can be compared directly.
    const TRectF clip = canvas.ClipBounds();
    auto paintChild = [&](TControl* child) {
        if (!child->Visible() || child->Width() <= 0 || child->Height() <= 0) return;
        if (child->Left() >= clip.right || child->Top() >= clip.bottom ||
            child->Left() + child->Width() <= clip.left ||
            child->Top() + child->Height() <= clip.top)
            return;  // outside what is being painted
        // Limits the shift and the clip to this child, so the next one starts from the parent's
        // origin again. Shifts add up through the levels: a child at (10, 20) in a parent at (5,
        // 5) draws from (15, 25).
        TCanvas::SavedState saved(canvas);
        canvas.Translate(child->Left(), child->Top());
        canvas.IntersectClip(Rect(0, 0, child->Width(), child->Height()));
        child->PaintTo(canvas);
    };
    // Graphic controls in creation order, then the windowed ones above them. A paint handler
    // must not add or remove controls: iterate over a copy so that it cannot break the loop.
    const std::vector<TControl*> children = m_controls;
    for (TControl* child : children) {
        if (!dynamic_cast<TWinControl*>(child)) paintChild(child);
    }
    for (TControl* child : children) {
        if (dynamic_cast<TWinControl*>(child)) paintChild(child);
    }
}

// Tells the direct children after the base class has handled the change; what a child does with it
// is left to its ParentFontChanged.
void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* child : m_controls) child->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* child : m_controls) child->ParentColorChanged();
}

void TWinControl::PaintBackground(TCanvas& canvas) {
    canvas.FillFigure(
        TFigure{TFigure::Kind::Rectangle, TRectF{0, 0, double(Width()), double(Height())}},
        ColorToRGB(Color()));
}

void TWinControl::PaintWindow(TCanvas&) {}

// Adding at the end puts the control on top of the others of its kind.
void TWinControl::insertControl(TControl* control) {
    m_controls.push_back(control);
}

// Does nothing for a control that is not in the list.
void TWinControl::removeControl(TControl* control) {
    auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it != m_controls.end()) m_controls.erase(it);
}
