#pragma once
// A top-level window: the only control with a window of its own. It paints every control on it,
// routes the mouse to the topmost control under the pointer and the keys to its active control
// (after its own key handlers when KeyPreview is on), and runs the modal display.
//
// Modal display (ShowModal): every other visible window of the thread that takes input is
// disabled (the application's forms and a host program's own windows alike), the form is shown,
// takes the foreground and the focus and becomes the active window; its activation event is
// raised from inside the modal loop. The loop ends once a modal result is set and the handler
// that was running when it was set has returned (the loop looks at the result only between two
// messages). Close on a modal form sets mrCancel; a WM_CLOSE that reaches the form acts as Close.
// The activation event is never raised again while its handler runs, so a dialog that opens and
// closes inside that handler raises no second one; nor does the report of an error that escaped
// the handler (it is shown before the activation counts as finished). At the end the windows it
// disabled are enabled again (one that was disabled already stays so), the form is hidden and
// the window that was active before becomes active again.
//
// Creation from a layout (TForm::Create<T>): the layout resource of type "LAYOUT" named after the
// class name in upper case ("TFRMOUTRASMOEDAS"), in the module that holds T's code (its
// localised resource module first). T must have a constructor taking the owner and a static
// `void Publish(TPublished<T>&)` (platform/classes/TPublished.h).
//
// Ownership: a form made without owner belongs to whoever holds the unique_ptr Create returns; a
// form made with an owner belongs to the owner, which frees it, and Create hands back a reference.
// Hazard: a form must never be freed while its own code runs (a handler of it, its modal display):
// that code goes on reading the form. A handler that ends its form calls Release, and the
// application's loop frees the form at its next round, once none of the form's code is running.
#include <memory>
#include <type_traits>
#include <vector>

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
    // returns it. Errors of the layout are EReadError; the form is destroyed then. Without owner
    // the caller holds the form; with one, the owner frees it.
    template <class T>
    static std::unique_ptr<T> Create();
    template <class T>
    static T& Create(TComponent& owner);
    // The same with the layout taken from that module's resources.
    template <class T>
    static std::unique_ptr<T> Create(HMODULE resourceModule);
    template <class T>
    static T& Create(TComponent& owner, HMODULE resourceModule);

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
    // Frees the form at the next round of the application's loop once none of its code runs (see
    // the opening comment). Only for a form with an owner: EInvalidOperation otherwise, since the
    // holder of a form without one frees it.
    void Release();
    // For the library: some code of the form is running (a handler, the modal display).
    bool Busy() const noexcept { return m_busy > 0; }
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
    void PaintBackground(TCanvas& canvas) override;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void readLayout(const TPublishedBase& published, HMODULE resourceModule);
    void doCreate();
    void paint();
    void activated(bool active);
    void keyDown(WORD key, bool up);
    void keyChar(char key);
    void mouse(UINT msg, int x, int y);
    void placeOnScreen();
    // The modal display's: disables every other visible, enabled window of the thread and gives
    // the list of them.
    static std::vector<HWND> disableOtherWindows(HWND except);
    void applyIcon();
    template <class T>
    static std::unique_ptr<T> make(TComponent* owner, HMODULE resourceModule);

    // Counts the form's code on the stack while it lives.
    class BusyScope {
    public:
        explicit BusyScope(TForm& form) : m_form(form) { ++m_form.m_busy; }
        ~BusyScope() { --m_form.m_busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TForm& m_form;
    };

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
    int m_busy = 0;  // handlers and modal displays of this form on the stack
    // Set first thing in the destructor: the derived form's members (and the handlers bound to
    // them) are gone by then, so the window's last messages must reach no handler.
    bool m_destroying = false;
};

template <class T>
std::unique_ptr<T> TForm::Create() {
    // The module that holds T's code: Publish is defined with the form class.
    return make<T>(nullptr, ModuleOfAddress(reinterpret_cast<const void*>(&T::Publish)));
}

template <class T>
T& TForm::Create(TComponent& owner) {
    return Create<T>(owner, ModuleOfAddress(reinterpret_cast<const void*>(&T::Publish)));
}

template <class T>
std::unique_ptr<T> TForm::Create(HMODULE resourceModule) {
    return make<T>(nullptr, resourceModule);
}

template <class T>
T& TForm::Create(TComponent& owner, HMODULE resourceModule) {
    // Held here until it is complete: a layout error frees it, and it leaves its owner's list.
    return *make<T>(&owner, resourceModule).release();
}

template <class T>
std::unique_ptr<T> TForm::make(TComponent* owner, HMODULE resourceModule) {
    static_assert(std::is_base_of_v<TForm, T>, "TForm::Create makes forms");
    auto form = std::make_unique<T>(owner);
    TPublished<T> published;
    T::Publish(published);
    static_cast<TForm&>(*form).readLayout(published, resourceModule);
    static_cast<TForm&>(*form).doCreate();
    return form;
}
