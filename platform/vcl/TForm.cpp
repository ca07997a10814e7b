#include "platform/vcl/TForm.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/classes/EReadError.h"
#include "platform/classes/TClassRegistry.h"
#include "platform/classes/TLayoutReader.h"
#include "platform/rtl/EResNotFound.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/WindowDpiScope.h"

namespace {

// Posted to a form when it became active; handled by whatever loop runs next (the modal loop,
// or a ProcessMessages inside a handler), so the activation event runs from inside the loop.
constexpr UINT CM_ACTIVATE = 0xB000 + 1;

TShiftState currentShift() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    TControl::SetVisible(false);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    m_icon.OnChange = [this](TObject*) { applyIcon(); };
    if (Screen) Screen->AddForm(this);
}

TForm::~TForm() {
    assert(m_busy == 0 && "a form freed while its own code runs: its handler must call Release");
    m_destroying = true;
    if (Application) Application->FormDestroyed(this);
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
    if (m_handle) {
        const HWND handle = m_handle;
        DestroyWindow(handle);  // its queued messages go with it
        m_handle = nullptr;
    }
    m_captured = nullptr;
    m_activeControl = nullptr;
}

void TForm::readLayout(const TPublishedBase& published, HMODULE resourceModule) {
    m_layoutClassName = published.ClassName().empty() ? ClassName() : published.ClassName();
    AnsiString resourceName = m_layoutClassName;
    for (char& c : resourceName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!HasResource(resourceModule, "LAYOUT", resourceName)) {
        throw EResNotFound(FormatText(vcl::texts::NoLayout, {m_layoutClassName, resourceName}));
    }
    const std::span<const std::uint8_t> data = LoadResource(resourceModule, "LAYOUT", resourceName);
    const TClassInfo* formClass = FindClassInfo(std::type_index(typeid(TForm)));
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    try {
        TLayoutReader::Read(*this, *formClass, m_layoutClassName, published, text, resourceModule);
    } catch (const EReadError& e) {
        throw EReadError(FormatText(vcl::texts::LayoutInForm, {m_layoutClassName, e.Message()}),
                         e.Line());
    }
}

void TForm::doCreate() {
    if (OnCreate) OnCreate(this);
}

AnsiString TForm::LayoutClassName() const {
    return m_layoutClassName.empty() ? ClassName() : m_layoutClassName;
}

void TForm::Loaded() {
    TWinControl::Loaded();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    m_borderStyle = style;
}

void TForm::SetPosition(TPosition position) {
    m_position = position;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    if (m_handle) {
        // The bounds are the window's own pixels, also when a DPI-aware host calls.
        const WindowDpiScope dpi;
        MoveWindow(m_handle, Left(), Top(), std::max(1, Width()), std::max(1, Height()), TRUE);
    }
}

HWND TForm::Handle() {
    if (m_handle && !IsWindow(m_handle)) m_handle = nullptr;  // destroyed with its owner
    if (m_handle) return m_handle;
    vcl::detail::EnsureWindowSystem();
    WindowCreateParams params;
    params.x = Left();
    params.y = Top();
    params.width = std::max(1, Width());
    params.height = std::max(1, Height());
    params.title = Caption();
    // A form made while another window is active belongs to it (a dialog over its form).
    const HWND active = GetActiveWindow();
    params.owner = active && IsWindowVisible(active) ? active : nullptr;
    params.proc = &TForm::windowProc;
    params.userData = this;
    m_handle = CreateWindowA(params);
    if (Screen) Screen->ApplyCursor(m_handle);
    applyIcon();
    InvalidateRect(m_handle, nullptr, FALSE);
    return m_handle;
}

void TForm::applyIcon() {
    if (!m_handle) return;
    const TIcon& icon = !m_icon.Empty() ? m_icon : Application ? Application->Icon() : m_icon;
    if (!icon.Empty()) SetWindowIcon(m_handle, icon.Pixels());
}

void TForm::TextChanged() {
    if (m_handle) SetWindowTextA(m_handle, Caption());
}

void TForm::placeOnScreen() {
    switch (m_position) {
        case poScreenCenter:
        case poDesktopCenter:
        case poMainFormCenter:
        case poOwnerFormCenter: {
            // The screen as the window sees it: scaled as it is (WindowDpiScope.h).
            const WindowDpiScope dpi;
            const int sw = GetSystemMetrics(SM_CXSCREEN);
            const int sh = GetSystemMetrics(SM_CYSCREEN);
            SetBounds((sw - Width()) / 2, (sh - Height()) / 2, Width(), Height());
            break;
        }
        case poDefault:
        case poDesigned:
            break;
    }
}

void TForm::SetVisible(bool visible) {
    if (visible) {
        const HWND handle = Handle();
        applyIcon();
        if (!IsWindowVisible(handle)) placeOnScreen();
        TControl::SetVisible(true);
        ShowWindow(handle, SW_SHOW);
        if (OnShow) OnShow(this);
    } else {
        const bool was = Visible();
        TControl::SetVisible(false);
        if (m_handle) ShowWindow(m_handle, SW_HIDE);
        if (was && OnHide) OnHide(this);
    }
}

TModalResult TForm::ShowModal() {
    if (Visible() || m_modal) throw EInvalidOperation(FormatText(vcl::texts::ShowModalVisible));
    const HWND previous = GetActiveWindow();
    const HWND handle = Handle();
    const std::vector<HWND> disabled = disableOtherWindows(handle);
    const BusyScope busy(*this);
    m_modal = true;
    m_modalResult = mrNone;
    auto finish = [&] {
        m_modal = false;
        // Enabled again before the hide, so that activation can go back to the owner.
        for (HWND h : disabled) {
            if (IsWindow(h)) EnableWindow(h, TRUE);
        }
        if (IsWindow(handle)) Hide();
        if (previous && previous != handle && IsWindow(previous) && IsWindowVisible(previous) &&
            IsWindowEnabled(previous))
            SetActiveWindow(previous);
    };
    try {
        Show();
        // The keyboard comes with the foreground: a display that starts while another program
        // holds it would otherwise wait for keys that go elsewhere. The system may refuse (its
        // foreground lock), and then flashes the window's button instead.
        SetForegroundWindow(handle);
        // The loop looks at the result only between two messages: a result set while a handler
        // runs (Close inside OnActivate) ends the display once that handler has returned.
        while (m_modalResult == mrNone) {
            Application->HandleMessage();
            if (Application->Terminated() && m_modalResult == mrNone) m_modalResult = mrCancel;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return m_modalResult;
}

namespace {

// Called by the system, in its calling convention (stdcall on 32-bit Windows).
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> TForm::disableOtherWindows(HWND except) {
    // Every window of the thread, not only the application's forms: a host program's own
    // windows on this thread would take clicks during the display otherwise. Listed first, since
    // a window's WM_ENABLE handler may make or destroy windows. Hidden windows are left as they
    // are: they take no input, and the system keeps hidden windows of its own on the thread (the
    // input method's) that are none of the display's business.
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&windows));
    // Only those this display disables are enabled again at its end: one that was disabled
    // already stays so.
    std::vector<HWND> disabled;
    for (HWND hwnd : windows) {
        if (hwnd == except || !IsWindow(hwnd) || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd))
            continue;
        EnableWindow(hwnd, FALSE);
        disabled.push_back(hwnd);
    }
    return disabled;
}

void TForm::Close() {
    if (m_modal) {
        m_modalResult = mrCancel;
        return;
    }
    Hide();
}

void TForm::Release() {
    if (!Owner()) throw EInvalidOperation(FormatText(vcl::texts::ReleaseWithoutOwner, {Name()}));
    if (Application) Application->ReleaseForm(this);
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == m_activeControl) return;
    TWinControl* old = m_activeControl;
    m_activeControl = control;
    if (old && old->OnExit) old->OnExit(old);
    if (m_activeControl == control && control && control->OnEnter) control->OnEnter(control);
}

TForm* TForm::FromHandle(HWND hwnd) {
    if (!hwnd || !Screen) return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        if (form->m_handle == hwnd) return form;
    }
    return nullptr;
}

void TForm::ControlRemoved(TControl* control) {
    auto inside = [control](const TControl* c) {
        for (; c; c = c->Parent()) {
            if (c == control) return true;
        }
        return false;
    };
    if (inside(m_captured)) m_captured = nullptr;
    if (inside(m_activeControl)) m_activeControl = nullptr;
}

void TForm::PaintBackground(TCanvas& canvas) {
    TWinControl::PaintBackground(canvas);
}

LRESULT CALLBACK TForm::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TForm* form = static_cast<TForm*>(GetWindowUserData(hwnd));
    if (!form || form->m_handle != hwnd) return 0;
    if (form->m_destroying) {
        if (msg == WM_DESTROY) form->m_handle = nullptr;
        return 0;
    }
    // An error escaping a handler stops here: it is reported and the window goes on.
    const BusyScope busy(*form);
    try {
        return form->handleMessage(msg, wParam, lParam);
    } catch (...) {
        if (Application) Application->HandleException(form);
        return 0;
    }
}

LRESULT TForm::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_ACTIVATE:
            activated(wParam != WA_INACTIVE);
            return 0;
        case CM_ACTIVATE:
            m_activatePosted = false;
            // Never re-entered: an activation while the handler runs (a dialog opened inside it has
            // closed) raises nothing.
            if (m_inActivate) return 0;
            m_inActivate = true;
            // An error escaping the handler is reported while the activation still counts as
            // running: closing the report makes this window active again, and that must not raise
            // the handler (and maybe the same error) once more.
            try {
                if (OnActivate) OnActivate(this);
            } catch (...) {
                try {
                    if (Application) Application->HandleException(this);
                } catch (...) {
                    m_inActivate = false;
                    throw;
                }
            }
            m_inActivate = false;
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            keyDown(static_cast<WORD>(wParam), false);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            keyDown(static_cast<WORD>(wParam), true);
            return 0;
        case WM_CHAR:
        case WM_SYSCHAR:
            keyChar(static_cast<char>(static_cast<unsigned char>(wParam)));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            mouse(msg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_DESTROY:
            m_handle = nullptr;
            m_active = false;
            return 0;
        default:
            return 0;
    }
}

void TForm::activated(bool active) {
    m_active = active;
    if (active) {
        if (!m_inActivate && !m_activatePosted && m_handle) {
            m_activatePosted = true;
            PostMessageA(m_handle, CM_ACTIVATE, 0, 0);
        }
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TForm::paint() {
    const HWND handle = m_handle;
    PAINTSTRUCT ps;
    if (!BeginPaint(handle, &ps)) return;
    // The device goes before EndPaint, also when a paint handler throws.
    struct End {
        HWND handle;
        PAINTSTRUCT& ps;
        ~End() { EndPaint(handle, &ps); }
    } end{handle, ps};
    const std::unique_ptr<TCanvasDevice> device = TCanvasDevice::ForPaint(ps.hdc);
    TCanvas canvas;
    canvas.SetDevice(device.get());
    PaintTo(canvas);
}

namespace {

// The control that takes the keys: the active control while it can, else the form itself.
TWinControl* keyTarget(TForm& form) {
    TWinControl* control = form.ActiveControl();
    if (control && control != &form && control->ParentForm() == &form && control->CanFocus())
        return control;
    return &form;
}

}  // namespace

void TForm::keyDown(WORD key, bool up) {
    const TShiftState shift = currentShift();
    TWinControl* target = keyTarget(*this);
    // Key preview: the form's handler first, for the keys of every control; a key it sets to 0
    // goes no further. When the form itself is the target it runs once.
    if (m_keyPreview && target != this) {
        if (up)
            TWinControl::KeyUp(key, shift);
        else
            TWinControl::KeyDown(key, shift);
        if (key == 0) return;
        target = keyTarget(*this);  // the handler may have moved the focus
    }
    if (up)
        target->KeyUp(key, shift);
    else
        target->KeyDown(key, shift);
}

void TForm::keyChar(char key) {
    TWinControl* target = keyTarget(*this);
    if (m_keyPreview && target != this) {
        TWinControl::KeyPress(key);
        if (key == 0) return;
        target = keyTarget(*this);
    }
    target->KeyPress(key);
}

void TForm::mouse(UINT msg, int x, int y) {
    TShiftState shift = currentShift();
    auto locate = [this](int fx, int fy, int& lx, int& ly) -> TControl* {
        TControl* target = this;
        TWinControl* container = this;
        lx = fx;
        ly = fy;
        while (TControl* child = container->ControlAtPos(lx, ly)) {
            lx -= child->Left();
            ly -= child->Top();
            target = child;
            container = dynamic_cast<TWinControl*>(child);
            if (!container) break;
        }
        return target;
    };
    if (msg == WM_LBUTTONDOWN) {
        int lx, ly;
        TControl* target = locate(x, y, lx, ly);
        // A disabled control, or one on a disabled parent, swallows the press: nothing below it
        // gets it either.
        if (!target->EnabledWithParents()) return;
        m_captured = target;
        if (auto* windowed = dynamic_cast<TWinControl*>(target);
            windowed && windowed != this && windowed->CanFocus())
            SetActiveControl(windowed);
        if (m_captured == target) target->MouseDown(mbLeft, shift << ssLeft, lx, ly);
        return;
    }
    if (msg == WM_MOUSEMOVE) {
        if (m_captured) {
            const TRect r =
                m_captured == this ? Rect(0, 0, Width(), Height()) : m_captured->FormRect();
            m_captured->MouseMove(shift << ssLeft, x - r.left, y - r.top);
            return;
        }
        int lx, ly;
        TControl* target = locate(x, y, lx, ly);
        if (target->EnabledWithParents()) target->MouseMove(shift, lx, ly);
        return;
    }
    // WM_LBUTTONUP: the release belongs to the control that took the press, wherever it is; a
    // click is a release inside it.
    TControl* captured = m_captured;
    if (!captured) return;
    const TRect r = captured == this ? Rect(0, 0, Width(), Height()) : captured->FormRect();
    const int lx = x - r.left, ly = y - r.top;
    captured->MouseUp(mbLeft, shift, lx, ly);
    if (m_captured != captured) return;  // removed by its own handler
    m_captured = nullptr;
    if (lx >= 0 && ly >= 0 && lx < captured->Width() && ly < captured->Height() &&
        captured->EnabledWithParents())
        captured->Click();
}
