#include "platform/vcl/TApplication.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include "platform/backends/headless/HeadlessWindowSystem.h"
#include "platform/backends/x11/X11WindowSystem.h"
#include "platform/winapi/WindowSystem.h"
#endif
#include "platform/rtl/EOSError.h"
#include "platform/rtl/Module.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/EInvalidOperation.h"
#include "platform/vcl/TCustomControl.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/KeyCodes.h"

// Made when the library is loaded and never destroyed: see the header.
TApplication* Application = new TApplication(nullptr);

namespace {

constexpr WPARAM kLeftButton = 0x0001;
// The platform's ranges of key and mouse messages (WM_KEYFIRST to WM_KEYLAST, WM_MOUSEFIRST to
// WM_MOUSELAST), whole: the system's messages there that this library does not handle included.
constexpr UINT kKeyFirst = 0x0100;
constexpr UINT kKeyLast = 0x0109;
constexpr UINT kMouseFirst = 0x0200;
constexpr UINT kMouseLast = 0x020E;

// The OK button of the error report: a plain drawn button.
class TReportButton : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override {
        TCanvas& canvas = Canvas();
        canvas.Brush().SetColor(clBtnFace);
        canvas.Pen().SetColor(clBtnShadow);
        canvas.Pen().SetWidth(1);
        canvas.RoundRect(0, 0, Width(), Height(), 6, 6);
        canvas.TextRect(ClientRect(), Caption(), taCenter, false, tlCenter);
    }
    void PaintBackground(TCanvas&) override {}
};

}  // namespace

#ifdef _WIN32

// One window system on Windows, the system's own. Headless, the windows are on a desktop of their
// own, which nobody sees and whose foreground no other program takes: their input is only the
// script's. Whether a display shows the shared desktop at all (wine's null driver draws into
// memory) is the system's business.
namespace vcl::detail {
void EnsureWindowSystem() {}
}  // namespace vcl::detail

void UseWindowSystem(const AnsiString& name) {
    if (strcasecmp(name.c_str(), "headless") == 0) {
        UsePrivateDesktop();
        return;
    }
    if (strcasecmp(name.c_str(), "windows") == 0) return;
    throw EInvalidOperation(FormatText(vcl::texts::UnknownWindowSystem, {name}));
}

#else

namespace {

bool windowSystemSet() {
    try {
        CurrentWindowSystem();
        return true;
    } catch (const EOSError&) {
        return false;
    }
}

}  // namespace

namespace vcl::detail {

void EnsureWindowSystem() {
    if (windowSystemSet()) return;
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        try {
            SetWindowSystem(std::make_unique<X11WindowSystem>(AnsiString()));
            return;
        } catch (const EOSError&) {
            // No server there: fall back to headless, as for a machine without a display.
        }
    }
    SetWindowSystem(std::make_unique<HeadlessWindowSystem>());
}

}  // namespace vcl::detail

void UseWindowSystem(const AnsiString& name) {
    if (strcasecmp(name.c_str(), "headless") == 0) {
        SetWindowSystem(std::make_unique<HeadlessWindowSystem>());
        return;
    }
    if (strcasecmp(name.c_str(), "x11") == 0) {
        SetWindowSystem(std::make_unique<X11WindowSystem>(AnsiString()));
        return;
    }
    if (name.size() > 4 && strncasecmp(name.c_str(), "x11:", 4) == 0) {
        SetWindowSystem(std::make_unique<X11WindowSystem>(name.substr(4)));
        return;
    }
    throw EInvalidOperation(FormatText(vcl::texts::UnknownWindowSystem, {name}));
}

#endif  // _WIN32

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() = default;

bool TApplication::dispatchOne() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        m_terminated = true;
        return true;
    }
    try {
        // Real keys on Windows come as key-downs only: TranslateMessage adds their characters.
        // Scripted keys bring their own characters and reach the queue as no key-down
        // (PostInputMessage), so they never get a second one.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApplication::ProcessMessages() {
    freeReleasedForms();
    while (dispatchOne()) {
    }
    // One scripted step per call, and what it caused: a script types like a person, one key
    // between two looks of the program at its state.
    if (runScriptStep()) {
        while (dispatchOne()) {
        }
    }
}

void TApplication::HandleMessage() {
    freeReleasedForms();
    if (dispatchOne()) return;
    if (runScriptStep()) return;
    WaitMessage(-1);
}

void TApplication::WaitFor(const std::function<bool()>& done) {
    while (!done()) {
        freeReleasedForms();
        if (dispatchOne()) continue;
        if (runScriptStep()) continue;
        WaitMessage(-1);
    }
}

void TApplication::PaintWhileBusy() {
    MSG msg;
    // Taking the input in also takes in the native events, the uncovering of a window among them.
    // WM_QUIT comes whatever the filter: it is put back for the loop that waits for it.
    for (const UINT range : {kKeyFirst, kMouseFirst}) {
        const UINT last = range == kKeyFirst ? kKeyLast : kMouseLast;
        while (PeekMessageA(&msg, nullptr, range, last, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
        }
    }
    // Each window once at most: one whose paint left it invalid would come straight back.
    std::vector<HWND> painted;
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (std::find(painted.begin(), painted.end(), msg.hwnd) != painted.end()) return;
        painted.push_back(msg.hwnd);
        try {
            DispatchMessageA(&msg);
        } catch (...) {
            HandleException(this);
        }
    }
}

void TApplication::Run() {
    while (!m_terminated) HandleMessage();
}

void TApplication::ReleaseForm(TForm* form) {
    if (std::find(m_released.begin(), m_released.end(), form) == m_released.end())
        m_released.push_back(form);
    // A thread message, so that a loop waiting for input comes round to free it.
    PostMessageA(nullptr, WM_NULL, 0, 0);
}

void TApplication::FormDestroyed(TForm* form) {
    m_released.erase(std::remove(m_released.begin(), m_released.end(), form), m_released.end());
}

void TApplication::freeReleasedForms() {
    // One at a time, looked up afresh: a form's destructor frees the forms it owns, and they
    // leave the queue as they go.
    for (;;) {
        const auto it = std::find_if(m_released.begin(), m_released.end(),
                                     [](const TForm* form) { return !form->Busy(); });
        if (it == m_released.end()) return;
        TForm* form = *it;
        m_released.erase(it);
        delete form;  // it leaves its owner's list
    }
}

void TApplication::Terminate() {
    m_terminated = true;
    PostQuitMessage(0);
}

AnsiString TApplication::ExeName() const {
    return ModuleFileName(nullptr);
}

void TApplication::HandleException(TObject* sender) {
    auto report = [&](const Exception& e) {
        if (OnException) {
            OnException(sender, e);
        } else {
            ShowException(e);
        }
    };
    try {
        throw;
    } catch (const Exception& e) {
        report(e);
    } catch (const std::exception& e) {
        report(Exception(e.what()));
    } catch (...) {
        report(Exception(FormatText(vcl::texts::UnknownError)));
    }
}

void TApplication::ShowException(const Exception& error) {
    // An error inside the report itself (or while one is shown) goes to stderr: a report must
    // never stack reports.
    static bool showing = false;
    if (showing) {
        std::fprintf(stderr, "%s\n", AnsiToUtf8(error.Message(), TextPolicy::Replace).c_str());
        return;
    }
    showing = true;
    try {
        TForm dialog(nullptr);
        dialog.SetBorderStyle(bsDialog);
        dialog.SetPosition(poScreenCenter);
        dialog.SetCaption(m_title.empty() ? FormatText(vcl::texts::ErrorTitle) : m_title);
        dialog.SetKeyPreview(true);
        dialog.Font().SetName("Tahoma");
        dialog.Font().SetHeight(13);
        TLabel* text = new TLabel(&dialog);
        text->SetName("lblMensagem");
        text->SetParent(&dialog);
        text->SetWordWrap(true);
        text->SetAutoSize(false);
        text->SetBounds(16, 16, 328, 20);
        text->SetCaption(error.Message());
        const int textHeight =
            std::min(400, text->Canvas().TextHeightWrapped(error.Message(), 328));
        text->SetHeight(textHeight);
        auto* ok = new TReportButton(&dialog);
        ok->SetName("btnOk");
        ok->SetParent(&dialog);
        ok->SetCaption(FormatText(vcl::texts::Ok));
        ok->SetBounds(140, 16 + textHeight + 16, 80, 28);
        ok->OnClick = [&dialog](TObject*) { dialog.SetModalResult(mrOk); };
        dialog.SetBounds(0, 0, 360, 16 + textHeight + 16 + 28 + 16);
        dialog.OnKeyDown = [&dialog](TObject*, WORD& key, TShiftState) {
            if (key == VK_RETURN || key == VK_ESCAPE) dialog.SetModalResult(mrOk);
        };
        dialog.ShowModal();
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n%s\n", AnsiToUtf8(error.Message(), TextPolicy::Replace).c_str(),
                     AnsiToUtf8(e.Message(), TextPolicy::Replace).c_str());
    }
    showing = false;
}

void TApplication::SetInputScript(TInputScript script, std::function<void()> onFinished,
                                  std::function<void()> onSnap) {
    m_script = std::move(script);
    m_scriptActive = true;
    m_scriptFinished = std::move(onFinished);
    m_scriptSnap = std::move(onSnap);
}

bool TApplication::runScriptStep() {
    if (!m_scriptActive) return false;
    if (m_script.Done()) {
        m_scriptActive = false;
        std::function<void()> finished = std::move(m_scriptFinished);
        m_scriptFinished = nullptr;
        if (finished) {
            try {
                finished();
            } catch (...) {
                HandleException(this);
            }
        }
        return true;
    }
    // A burst's steps are queued together, all aimed at the form active now.
    bool more = true;
    while (more && !m_script.Done()) {
        const TInputScript::Step step = m_script.Take();
        more = step.withNext;
        queueStep(step);
    }
    return true;
}

void TApplication::queueStep(const TInputScript::Step& step) {
    const HWND active = GetInputTargetWindow();
    switch (step.kind) {
        case TInputScript::Step::Kind::Key:
            if (!active) break;
            if (step.virtualKey) PostInputMessage(active, WM_KEYDOWN, step.virtualKey, KeyDownBits);
            if (step.character)
                PostInputMessage(active, WM_CHAR, static_cast<unsigned char>(step.character),
                                 KeyDownBits);
            if (step.virtualKey) PostInputMessage(active, WM_KEYUP, step.virtualKey, KeyUpBits);
            break;
        case TInputScript::Step::Kind::Click: {
            TForm* form = TForm::FromHandle(active);
            TControl* control =
                form ? dynamic_cast<TControl*>(form->FindComponent(step.target)) : nullptr;
            if (!control) {
                std::fprintf(stderr, "%s\n",
                             AnsiToUtf8(FormatText(vcl::texts::ScriptNoControl, {step.target}),
                                        TextPolicy::Replace)
                                 .c_str());
                break;
            }
            const TRect r = control->FormRect();
            const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            PostInputMessage(active, WM_MOUSEMOVE, 0, at);
            PostInputMessage(active, WM_LBUTTONDOWN, kLeftButton, at);
            PostInputMessage(active, WM_LBUTTONUP, 0, at);
            break;
        }
        case TInputScript::Step::Kind::Snap:
            if (m_scriptSnap) {
                try {
                    m_scriptSnap();
                } catch (...) {
                    HandleException(this);
                }
            }
            break;
    }
}
