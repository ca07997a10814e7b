#pragma once
// The application: the message loop, the error report, the icon and title, scripted input.
// One per process, created when the library is loaded (`Application`), never destroyed: the
// windows it may still own at exit cannot outlive the per-thread window state safely, so they
// are left to the end of the process.
//
// Re-entrancy: ProcessMessages and the modal loop dispatch messages whose handlers may call
// ProcessMessages again, show dialogs or free forms. Messages of a freed form's window are
// dropped by the OS-call layer, so nothing queued can reach a dead form.
#include <functional>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/rtl/Exception.h"
#include "platform/vcl/TIcon.h"
#include "platform/vcl/TInputScript.h"

class TForm;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // Handles every message that is pending, native events included, and returns when none is
    // left; never blocks. With an input script, runs one scripted step when the queue is dry and
    // handles what it caused before returning. A loop that waits for a condition uses WaitFor:
    // this one handles everything that is pending, input meant for later included, and returns
    // at once when nothing is.
    void ProcessMessages();
    // Handles one message, waiting for one when none is pending (the modal loop's step). Runs a
    // scripted step instead of waiting when the script has one.
    void HandleMessage();
    // The wait of a loop that runs inside a handler (a capture awaiting a value): handles the
    // pending messages one at a time, in order, and returns as soon as `done` holds. `done` is
    // looked at before the first message and after each message and each scripted step, so
    // whatever is queued behind the message that ended the wait stays queued, in order, for the
    // next wait or dialog (keys typed ahead go to the window active then). With nothing pending
    // and no scripted step left to run it sleeps until something arrives: input, a message
    // posted by a handler or another thread, a native event. Handlers run nested inside it, as
    // inside ProcessMessages.
    void WaitFor(const std::function<bool()>& done);
    // For a thread busy with work that does not come back to the loop for a while (a save that
    // waits for its folder), called again and again meanwhile: paints every window that needs it
    // (one that another window uncovered, one whose text changed), and drops the key and mouse
    // input that the keyboard and the mouse gave meanwhile, which was aimed at a window that could
    // not act on it then. Everything else stays queued, in order, and no scripted step runs.
    // Never blocks. Paint handlers run nested inside it; an error one throws is reported as the
    // loop reports it.
    void PaintWhileBusy();
    // Runs until Terminate (or WM_QUIT).
    void Run();
    void Terminate();
    bool Terminated() const noexcept { return m_terminated; }

    TIcon& Icon() noexcept { return m_icon; }
    const AnsiString& Title() const noexcept { return m_title; }
    void SetTitle(const AnsiString& title) { m_title = title; }
    // The executable's full path.
    AnsiString ExeName() const;
    TForm* MainForm() const noexcept { return m_mainForm; }
    void SetMainForm(TForm* form) { m_mainForm = form; }

    // Called inside a catch block (an error escaped an event handler): reports the error being
    // handled. Exception and std::exception are reported with their message, anything else with
    // a general text; then the loop goes on.
    void HandleException(TObject* sender);
    // The report: OnException when set, otherwise ShowException.
    std::function<void(TObject* Sender, const Exception& E)> OnException;
    // A modal message window of the platform with the error's text and an OK button (Enter, Esc
    // or a click close it). Headless, it waits like any modal window for scripted input: a
    // program without a script installs OnException instead.
    void ShowException(const Exception& error);

    // Replaces the script. onFinished runs once, when the queue is dry and no step is left;
    // onSnap runs for each {snap}.
    void SetInputScript(TInputScript script, std::function<void()> onFinished = {},
                        std::function<void()> onSnap = {});
    bool HasInputScript() const noexcept { return m_scriptActive; }

    // For the library: TForm::Release queues the form here; the loop frees it at the top of a
    // round (ProcessMessages, HandleMessage) once it is not busy. A queued form freed otherwise
    // (its owner went first) leaves the queue from its destructor.
    void ReleaseForm(TForm* form);
    void FormDestroyed(TForm* form);

private:
    bool dispatchOne();
    bool runScriptStep();
    void freeReleasedForms();
    void queueStep(const TInputScript::Step& step);

    bool m_terminated = false;
    TIcon m_icon;
    AnsiString m_title;
    TForm* m_mainForm = nullptr;
    TInputScript m_script;
    bool m_scriptActive = false;
    std::function<void()> m_scriptFinished;
    std::function<void()> m_scriptSnap;
    std::vector<TForm*> m_released;  // not owned: each form's owner holds it until it is freed
};

extern TApplication* Application;

// Chooses the window system before the first window is made: "headless", "x11" (the display
// in $DISPLAY) or "x11:DISPLAY" (":1", "host:0"). EOSError when the display cannot be opened;
// EInvalidOperation for another name. Without a choice, the first window uses x11 when $DISPLAY
// opens and headless otherwise. On Windows the window system is the system's own: "windows" (or
// no choice) shows the windows on the shared desktop, and "headless" puts the calling thread's
// windows on a desktop of their own (UsePrivateDesktop), which nobody sees and whose foreground no
// other program takes; EOSError when that thread has a window already.
void UseWindowSystem(const AnsiString& name);
