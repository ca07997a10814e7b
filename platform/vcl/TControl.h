#pragma once
// The base of everything on a form: bounds in the parent's client coordinates, visibility,
// enabling, a caption, colour and font, mouse events and painting.
//
// Ownership: the owner (TComponent) destroys a control; the parent only paints it and routes
// input to it. A control that is destroyed leaves its parent's list first and tells its form, so
// that no capture or focus outlives it.
//
// Font and colour follow the parent while ParentFont / ParentColor are set; changing the font or
// the colour of the control itself clears them.

#include "platform/classes/TComponent.h"
#include "platform/classes/TNotifyEvent.h"
#include "platform/vcl/TColor.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/VclTypes.h"

class TCanvas;
class TWinControl;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    int Left() const noexcept { return m_left; }
    int Top() const noexcept { return m_top; }
    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    // Negative sizes are taken as 0.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Rect(m_left, m_top, m_left + m_width, m_top + m_height); }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    virtual int ClientWidth() const { return m_width; }
    virtual int ClientHeight() const { return m_height; }
    virtual void SetClientWidth(int width) { SetWidth(width); }
    virtual void SetClientHeight(int height) { SetHeight(height); }
    // The control's rectangle in its form's client coordinates.
    TRect FormRect() const;

    bool Visible() const noexcept { return m_visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to the form visible.
    bool Showing() const;
    bool Enabled() const noexcept { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    // Enabled, and every parent up to the form enabled: only then does input reach it.
    bool EnabledWithParents() const;

    TWinControl* Parent() const noexcept { return m_parent; }
    virtual void SetParent(TWinControl* parent);
    // A control read inside a windowed control of a layout goes into it.
    void SetParentComponent(TComponent* parent) override;
    // The form the control lies on (itself for a form); nullptr while it has none.
    TForm* ParentForm() const;

    const AnsiString& Caption() const noexcept { return m_caption; }
    void SetCaption(const AnsiString& caption);
    // The caption for most controls; a memo's lines as one text.
    virtual AnsiString Text() const { return m_caption; }
    virtual void SetText(const AnsiString& text) { SetCaption(text); }

    // With ParentColor set, the parent's colour.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const noexcept { return m_parentColor; }
    void SetParentColor(bool parentColor);
    // The colours a picture of the control shows its face and its text in, now: Color and the
    // font's for most controls; a shape's brush, a drawn button's face in its present state.
    // What a snapshot's tree reports, so that a layout's colours can be checked from it.
    virtual TColor DrawnColor() const { return Color(); }
    virtual TColor DrawnFontColor() const { return m_font.Color(); }
    TFont& Font() noexcept { return m_font; }
    const TFont& Font() const noexcept { return m_font; }
    bool ParentFont() const noexcept { return m_parentFont; }
    void SetParentFont(bool parentFont);

    // Marks the control's area for painting; painted with the next WM_PAINT of its form.
    void Invalidate();
    // Paints what is marked now.
    void Update();
    void Repaint() {
        Invalidate();
        Update();
    }

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Input, as the form routes it; x and y in the control's own coordinates. The defaults run
    // the events. A click is a release inside the control that took the press.
    virtual void Click();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);

    // Called by the form's painting with the canvas translated to the control's top-left and
    // clipped to its bounds. Graphic controls paint here; windowed ones also paint their children.
    virtual void PaintTo(TCanvas& canvas);

    void Loaded() override;

protected:
    // Where derived classes draw (on Canvas(), for the classes that have one).
    virtual void Paint() {}
    // Hooks for derived classes; the defaults repaint.
    virtual void TextChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void EnabledChanged();
    // The parent changed its font or colour; a child following it takes it.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();

private:
    friend class TWinControl;

    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    TWinControl* m_parent = nullptr;
    AnsiString m_caption;
    TColor m_color = clBtnFace;
    bool m_parentColor = false;
    TFont m_font;
    bool m_parentFont = true;
    bool m_takingParentFont = false;
};
