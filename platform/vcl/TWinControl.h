#pragma once
// A control that holds other controls and can take the keyboard focus. Only forms have a window
// of their own: a windowed control inside a form is painted, hit-tested and given keys by the
// form, and lies above every graphic control of its parent.
#include <vector>

#include "platform/vcl/TControl.h"

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const noexcept { return static_cast<int>(m_controls.size()); }
    TControl* Controls(int index) const;

    // The topmost visible child at the point (client coordinates): windowed children above
    // graphic ones, later ones above earlier ones; nullptr when none. Disabled children are
    // found too: the caller decides that they drop the input.
    TControl* ControlAtPos(int x, int y) const;

    // The form's window; asking for it creates the window, hidden.
    virtual HWND Handle();
    virtual bool HandleAllocated() const;

    bool TabStop() const noexcept { return m_tabStop; }
    void SetTabStop(bool tabStop) { m_tabStop = tabStop; }
    // Showing, enabled with its parents, and on a form.
    virtual bool CanFocus() const;
    // Makes it its form's active control. EInvalidOperation when it cannot take the focus.
    virtual void SetFocus();
    bool Focused() const;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Keys as the form routes them to the focused control (after the form's preview). The
    // defaults run the events.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);

    // Background in Color(), then Paint(), then the graphic children in creation order, then the
    // windowed children.
    void PaintTo(TCanvas& canvas) override;

protected:
    void FontChanged() override;
    void ColorChanged() override;
    // Fills the background; a control without one overrides it to do nothing.
    virtual void PaintBackground(TCanvas& canvas);
    // The control's own drawing, before its children.
    virtual void PaintWindow(TCanvas& canvas);

private:
    friend class TControl;
    void insertControl(TControl* control);
    void removeControl(TControl* control);

    std::vector<TControl*> m_controls;  // not owned; creation (insertion) order
    bool m_tabStop = false;
};
