/*
 * Keeps a control's bounds, flags, font and colour, and turns changes to them into marked
 * rectangles of the form's window, redrawn by a later paint. The setters for caption, colour and
 * enabling store the value first and then call a virtual hook, whose default marks the control.
 * The form, the coordinates and the inherited state are found by climbing m_parent, so it must be
 * valid while they are worked out. An inherited font is copied into the control, an inherited
 * colour is looked up at each call.
 */
#include "platform/vcl/TControl.h"

#include <algorithm>

#include "platform/vcl/TForm.h"
#include "platform/vcl/TWinControl.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {
    m_font.OnChange = [this](TObject*) {
        // A change made through Font() ends the following of the parent's font; the copy made by
        // ParentFontChanged must not, hence the flag.
        if (!m_takingParentFont) m_parentFont = false;
        FontChanged();
    };
}

TControl::~TControl() {
    // The handler calls a virtual hook, so it is detached before the control is torn down.
    m_font.OnChange = nullptr;
    if (TForm* form = ParentForm(); form && form != this) form->ControlRemoved(this);
    if (m_parent) {
        Invalidate();
        m_parent->removeControl(this);
        m_parent = nullptr;
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == m_left && top == m_top && width == m_width && height == m_height) return;
    // Marks the old area, and the call below the new one, so that a moved control leaves no trace
    // behind.
    Invalidate();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    Invalidate();
}

TRect TControl::FormRect() const {
    int x = 0, y = 0;
    // The topmost control's own position is left out: a control at (5, 7) sized 20 by 10, in a
    // panel at (10, 20) on the form, gives (15, 27, 35, 37).
    for (const TControl* c = this; c->m_parent; c = c->m_parent) {
        x += c->m_left;
        y += c->m_top;
    }
    return Rect(x, y, x + m_width, y + m_height);
}

void TControl::SetVisible(bool visible) {
    if (visible == m_visible) return;
    // Mark the area while the control still covers it, and again once it shows.
    Invalidate();
    m_visible = visible;
    Invalidate();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->m_parent) {
        if (!c->m_visible) return false;
    }
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    EnabledChanged();
}

bool TControl::EnabledWithParents() const {
    for (const TControl* c = this; c; c = c->m_parent) {
        if (!c->m_enabled) return false;
    }
    return true;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == m_parent) return;
    // A cycle would keep ParentForm and the other climbs from ending.
    for (const TControl* p = parent; p; p = p->m_parent) {
        if (p == this) return;  // a control cannot lie inside itself
    }
    if (m_parent) {
        Invalidate();
        // Told even when the new parent is on the same form; m_parent must still lead to the old
        // one here.
        if (TForm* form = ParentForm(); form && form != this) form->ControlRemoved(this);
        m_parent->removeControl(this);
    }
    m_parent = parent;
    if (m_parent) {
        m_parent->insertControl(this);
        if (m_parentFont) ParentFontChanged();
        Invalidate();
    }
}

void TControl::SetParentComponent(TComponent* parent) {
    if (auto* control = dynamic_cast<TWinControl*>(parent)) SetParent(control);
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->m_parent) c = c->m_parent;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetCaption(const AnsiString& caption) {
    if (caption == m_caption) return;
    m_caption = caption;
    TextChanged();
}

TColor TControl::Color() const {
    if (m_parentColor && m_parent) return m_parent->Color();
    return m_color;
}

void TControl::SetColor(TColor color) {
    // Setting the colour already stored still counts while the parent's is followed, because it
    // ends the following.
    if (color == m_color && !m_parentColor) return;
    m_color = color;
    m_parentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
    if (parentColor == m_parentColor) return;
    m_parentColor = parentColor;
    ColorChanged();
}

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == m_parentFont) return;
    m_parentFont = parentFont;
    if (m_parentFont) ParentFontChanged();
}

void TControl::Invalidate() {
    TForm* form = ParentForm();
    if (!form || !form->HandleAllocated()) return;
    const TRect r = FormRect();
    if (r.right <= r.left || r.bottom <= r.top) return;
    InvalidateRect(form->Handle(), &r, FALSE);
}

void TControl::Update() {
    TForm* form = ParentForm();
    if (form && form->HandleAllocated()) UpdateWindow(form->Handle());
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::PaintTo(TCanvas&) {}

void TControl::Loaded() {
    TComponent::Loaded();
}

void TControl::TextChanged() {
    Invalidate();
}

void TControl::FontChanged() {
    Invalidate();
}

void TControl::ColorChanged() {
    Invalidate();
}

void TControl::EnabledChanged() {
    Invalidate();
}

void TControl::ParentFontChanged() {
    if (!m_parentFont || !m_parent) return;
    // Assign calls OnChange before it returns, so the flag has to be up around it; equal fonts
    // cause no call and no repaint.
    m_takingParentFont = true;
    m_font.Assign(m_parent->Font());
    m_takingParentFont = false;
}

void TControl::ParentColorChanged() {
    // There is no colour to copy, as Color() asks the parent.
    if (m_parentColor) Invalidate();
}
