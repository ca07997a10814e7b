#pragma once
// A top-level window: the only control with a window of its own. It paints every control on it,
// routes the mouse to the topmost control under the pointer and the keys to its active control
// (after its own key handlers when KeyPreview is on), and runs the modal display.
//
// Modal display (ShowModal): the application's other windows are disabled, the form is shown,
// takes the focus and becomes the active window; its activation event is raised from inside the
// modal loop. The loop ends once a modal result is set and the handler that was running when it
// was set has returned (the loop looks at the result only between two messages). Close on a
// modal form sets mrCancel; a WM_CLOSE that reaches the form acts as Close. The activation event
// is never raised again while its handler runs, so a dialog that opens and closes inside that
// handler raises no second one; nor does the report of an error that escaped the handler (it is
// shown before the activation counts as finished). At the end the other windows are enabled
// again, the form is hidden and the window that was active before becomes active again.
//
// Creation from a layout (TForm::Create<T>): the layout resource of type "LAYOUT" named after the
// class name in upper case ("TFRMOUTRASMOEDAS"), in the module that holds T's code (its
// localised resource module first). T must have a constructor taking the owner and a static
// `void Publish(TPublished<T>&)` (platform/classes/TPublished.h).
#include <memory>
#include <type_traits>

#include "platform/classes/TPublished.h"
#include "platform/rtl/Module.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TIcon.h"
#include "platform/vcl/TWinControl.h"

class TForm : public TWinControl {
public:
    // An empty form; Create<T> reads a layout into one.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Constructs T, reads its layout, binds its published fields and handlers, runs OnCreate and
    // returns it. Errors of the layout are EReadError; the form is destroyed then. With an owner,
    // the owner also destroys the form: release() the pointer before the owner goes.
    template <class T>
    static std::unique_ptr<T> Create(TComponent* owner);
    // The same with the layout taken from that module's resources.
    template <class T>
    static std::unique_ptr<T> Create(TComponent* owner, HMODULE resourceModule);

    TFormBorderStyle BorderStyle() const noexcept { return m_borderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const noexcept { return m_position; }
    void SetPosition(TPosition position);
    // Every window is frameless on our window systems: the client area is the whole window.
    int ClientWidth() const override { return Width(); }
    int ClientHeight() const override { return Height(); }
    void SetClientWidth(int width) override { SetWidth(width); }
    void SetClientHeight(int height) override { SetHeight(height); }
    // Left and Top are screen coordinates.
    void SetBounds(int left, int top, int width, int height) override;

    bool KeyPreview() const noexcept { return m_keyPreview; }
    void SetKeyPreview(bool keyPreview) { m_keyPreview = keyPreview; }
    TIcon& Icon() noexcept { return m_icon; }
    TCanvas& Canvas() noexcept { return m_canvas; }

    // The window; the first call creates it, hidden.
    HWND Handle() override;
    bool HandleAllocated() const override { return m_handle != nullptr; }

    void SetVisible(bool visible) override;
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    TModalResult ShowModal();
    // Modal: ends the display with mrCancel. Otherwise: hides the form.
    void Close();
    TModalResult ModalResult() const noexcept { return m_modalResult; }
    void SetModalResult(TModalResult result) { m_modalResult = result; }
    bool Modal() const noexcept { return m_modal; }
    bool Active() const noexcept { return m_active; }
    // The focused control; nullptr: the form itself takes the keys.
    TWinControl* ActiveControl() const noexcept { return m_activeControl; }
    void SetActiveControl(TWinControl* control);

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

    // For the library: the form of a window, or nullptr.
    static TForm* FromHandle(HWND hwnd);
    // For the library: a control that goes away stops being captured or focused.
    void ControlRemoved(TControl* control);
    // The class name that named its layout (set by Create; ClassName() otherwise).
    AnsiString LayoutClassName() const;

    void Loaded() override;

protected:
    void TextChanged() override;
    void PaintBackground(cairo_t* cr) override;

private:
    static LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void readLayout(const TPublishedBase& published, HMODULE resourceModule);
    void doCreate();
    void paint();
    void activated(bool active);
    void keyDown(WORD key, bool up);
    void keyChar(char key);
    void mouse(UINT msg, int x, int y);
    void placeOnScreen();
    void applyIcon();

    HWND m_handle = nullptr;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TPosition m_position = poDesigned;
    bool m_keyPreview = false;
    TIcon m_icon;
    TCanvas m_canvas;
    TModalResult m_modalResult = mrNone;
    bool m_modal = false;
    bool m_active = false;
    bool m_inActivate = false;      // OnActivate is running
    bool m_activatePosted = false;  // an activation is queued for the modal loop
    bool m_placed = false;          // Position applied at the first show
    TWinControl* m_activeControl = nullptr;
    TControl* m_captured = nullptr;  // took the last button press, until its release
    AnsiString m_layoutClassName;
    // Set first thing in the destructor: the derived form's members (and the handlers bound to
    // them) are gone by then, so the window's last messages must reach no handler.
    bool m_destroying = false;
};

template <class T>
std::unique_ptr<T> TForm::Create(TComponent* owner) {
    // The module that holds T's code: Publish is defined with the form class.
    return Create<T>(owner, ModuleOfAddress(reinterpret_cast<const void*>(&T::Publish)));
}

template <class T>
std::unique_ptr<T> TForm::Create(TComponent* owner, HMODULE resourceModule) {
    static_assert(std::is_base_of_v<TForm, T>, "TForm::Create makes forms");
    auto form = std::make_unique<T>(owner);
    TPublished<T> published;
    T::Publish(published);
    static_cast<TForm&>(*form).readLayout(published, resourceModule);
    static_cast<TForm&>(*form).doCreate();
    return form;
}
