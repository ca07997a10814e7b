#include "apps/pos-host/UiSession.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/HostProcess.h"
#include "apps/pos-host/PosHostTexts.h"
#include "apps/pos-host/ScriptGuard.h"
#include "platform/rtl/EOSError.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TerminalText.h"
#include "platform/vcl/SnapshotForm.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TInputScript.h"
#include "platform/vcl/TScreen.h"

namespace poshost {

struct UiSession::Impl {
    ScriptGuard& guard;
    std::optional<TInputScript> script;
    AnsiString snapshotsDir;  // as the system names files; the platform converts it back
    int snaps = 0;
    std::function<void()> errorReported;

    // Every visible form, numbered by snapshot and then by form: "snap-002-1-frmOutrasMoedas".
    void snap() {
        ++snaps;
        char number[16];
        std::snprintf(number, sizeof number, "%03d", snaps);
        int index = 0;
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TForm* form = Screen->Forms(i);
            if (!form || !form->Visible()) continue;
            ++index;
            const AnsiString name = form->Name().empty() ? form->ClassName() : form->Name();
            const AnsiString base = IncludeTrailingPathDelimiter(snapshotsDir) + "snap-" + number +
                                    "-" + std::to_string(index) + "-" + name;
            try {
                SnapshotForm(*form, base + ".png", base + ".json");
            } catch (const Exception& e) {
                std::cerr << TerminalText(FormatUtf8(texts::SnapshotError, {MessageUtf8(e)}))
                          << std::endl;
            }
        }
    }
};

namespace {

// How long a named display may take to accept the connection, and how often it is asked.
constexpr std::chrono::milliseconds DisplayOpenPatience{2000};
constexpr std::chrono::milliseconds DisplayOpenRetry{100};

// The folder of the snapshots, made when missing, before the capture starts: a run that cannot
// keep its pictures ends as a usage error instead of losing them one by one.
AnsiString SnapshotsFolder(const std::string& folder) {
    const AnsiString name = PathForSystem(folder, "--snapshots");
    // Through a path of UTF-8: on Windows the name must reach the wide-character calls.
    const std::filesystem::path path(std::u8string(folder.begin(), folder.end()));
    // The reason is the making's: the look afterwards would only say that nothing is there.
    std::error_code made, looked;
    std::filesystem::create_directories(path, made);
    if (!std::filesystem::is_directory(path, looked)) {
        const std::error_code& why = made ? made : looked;
        throw EUsageError::FromUtf8(
            FormatUtf8(texts::BadSnapshots, {folder, why ? why.message() : texts::NotAFolder}));
    }
    return name;
}

// A display that is named (--display, or $DISPLAY) is where the operator looks: if it does not
// open, a run without windows would capture where nobody can see it, so the run stops. A server
// that is still starting gets a short while. With no display named at all the run is headless,
// and says so. False when headless.
bool OpenNamedDisplay(const std::string& option) {
    const char* env = std::getenv("DISPLAY");
    if (option.empty() && !(env && *env)) {
        UseWindowSystem("headless");
        std::cerr << texts::NoDisplayNamed << std::endl;
        return false;
    }
    const AnsiString name =
        Utf8ToAnsi(option.empty() ? "x11" : "x11:" + option, TextPolicy::Replace);
    const auto deadline = std::chrono::steady_clock::now() + DisplayOpenPatience;
    for (;;) {
        try {
            UseWindowSystem(name);
            return true;
        } catch (const EOSError& e) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw EUsageError::FromUtf8(FormatUtf8(
                    texts::DisplayDidNotOpen,
                    {MessageUtf8(e), std::to_string(DisplayOpenPatience.count() / 1000)}));
        }
        std::this_thread::sleep_for(DisplayOpenRetry);
    }
}

}  // namespace

UiSession::UiSession(const PosHostOptions& o, ScriptGuard& guard)
    : m_impl(new Impl{guard, std::nullopt, {}, 0, {}}) {
    if (o.keys) {
        try {
            m_impl->script = TInputScript::Parse(*o.keys);
        } catch (const EInputScriptError& e) {
            throw EUsageError::FromUtf8(FormatUtf8(texts::BadKeys, {MessageUtf8(e)}));
        }
        bool snaps = false;
        for (const auto& step : m_impl->script->Steps())
            snaps = snaps || step.kind == TInputScript::Step::Kind::Snap;
        // Pictures land only where the caller said: the working folder may be anywhere.
        if (snaps && o.snapshotsDir.empty()) throw EUsageError::FromUtf8(texts::SnapWithoutFolder);
        if (snaps) m_impl->snapshotsDir = SnapshotsFolder(o.snapshotsDir);
    }

    if (!HasDisplayChoice && !o.display.empty())
        throw EUsageError::FromUtf8(texts::NoDisplayChoice);
    if (o.headless) {
        UseWindowSystem("headless");
        m_headless = true;
    } else if (HasDisplayChoice) {
        m_headless = !OpenNamedDisplay(o.display);
    }

    // The platform's report stays (the window with the error's text), and a line on stderr
    // tells a scripted run what the operator saw.
    Impl* impl = m_impl.get();
    Application->OnException = [impl](TObject*, const Exception& error) {
        std::cerr << TerminalText(FormatUtf8(texts::UnhandledError, {MessageUtf8(error)}))
                  << std::endl;
        if (impl->errorReported) impl->errorReported();
        Application->ShowException(error);
    };
}

UiSession::~UiSession() = default;

void UiSession::StartInput() {
    // Headless without a script nobody can ever type: the same as a script that has run out.
    if (!m_impl->script && !m_headless) return;
    Impl* impl = m_impl.get();
    const char* why = m_impl->script ? texts::ScriptRanOut : texts::NoInputHeadless;
    Application->SetInputScript(
        m_impl->script ? *m_impl->script : TInputScript(), [impl, why] { impl->guard.RanOut(why); },
        [impl] { impl->snap(); });
}

void UiSession::OnErrorReport(std::function<void()> seen) {
    m_impl->errorReported = std::move(seen);
}

void UiSession::StopInput() {
    if (Application->HasInputScript()) Application->SetInputScript(TInputScript());
}

}  // namespace poshost
