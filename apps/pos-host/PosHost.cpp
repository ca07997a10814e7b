#include "apps/pos-host/PosHost.h"

#include <iostream>
#include <new>
#include <sstream>

#include "apps/pos-host/CaptureEnding.h"
#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/ExitStatus.h"
#include "apps/pos-host/HostProcess.h"
#include "apps/pos-host/HostTrace.h"
#include "apps/pos-host/PacketFile.h"
#include "apps/pos-host/PosHostOptions.h"
#include "apps/pos-host/PosHostTexts.h"
#include "apps/pos-host/RateTablePrinter.h"
#include "apps/pos-host/ScriptGuard.h"
#include "apps/pos-host/UiSession.h"
#include "data/TRecordLayout.h"
#include "host/common/Mensagem.h"
#include "host/common/TMensagemEntrada.h"
#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/Teclado.h"
#include "module/OutrasMoedas.h"
#include "platform/db/AtomicFile.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EPackageError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Package.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/SystemMessages.h"
#include "platform/rtl/TerminalText.h"

namespace poshost {
namespace {

void Say(const std::string& line) {
    std::cerr << TerminalText(line) << std::endl;
}

// Unloads on every way out, also when the capture throws something the module let pass.
class LoadedModule {
public:
    explicit LoadedModule(HMODULE handle) : m_handle(handle) {}
    ~LoadedModule() {
        try {
            UnloadPackage(m_handle);
        } catch (const Exception& e) {
            Say(FormatUtf8(texts::UnhandledError, {MessageUtf8(e)}));
        } catch (const std::exception& e) {
            Say(FormatUtf8(texts::UnhandledError, {e.what()}));
        }
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    HMODULE handle() const { return m_handle; }

private:
    HMODULE m_handle;
};

// Only an explicit --locale is the caller's mistake. A locale that the environment names but the
// machine lacks is the machine's: the run goes on in C, as the runtime itself does at start.
// The system's own error texts follow the same locale: the operator's language.
bool LoadLocale(const PosHostOptions& o) {
    if (o.locale) {
        try {
            LoadFormatSettings(o.locale->c_str());
        } catch (const EConvertError& e) {
            Say(FormatUtf8(texts::BadLocale, {MessageUtf8(e)}));
            return false;
        }
        UseSystemMessagesOf(o.locale->c_str());
        return true;
    }
    try {
        LoadFormatSettings("");
        UseSystemMessagesOf("");
    } catch (const EConvertError& e) {
        Say(FormatUtf8(texts::LocaleFallback, {MessageUtf8(e)}));
        LoadFormatSettings("C");
    }
    return true;
}

// The folder of the program, where the module reads its parameters and saves the rates, as the
// system names it (1252). A folder that 1252 cannot name would fail every capture at its end, so
// the run stops before one starts.
std::optional<AnsiString> ProgramFolder() {
    try {
        return IncludeTrailingPathDelimiter(ExtractFileDir(ExeFileName()));
    } catch (const EConvertError&) {
        Say(FormatUtf8(texts::ProgramFolderNot1252, {ProgramFolderUtf8()}));
        return std::nullopt;
    }
}

// The outcome and the listing go out whole or a line on stderr says they did not; the exit
// status tells whether the rates were saved either way.
void Report(const std::string& text) {
    std::cout.flush();
    if (const std::optional<std::string> failure = WriteStdout(text))
        Say(FormatUtf8(texts::StdoutFailed, {*failure}));
}

// The outcome line and the saved table, from the bytes the module wrote (or, when they were
// not seen, from the file). A table that cannot be read is said on stderr; the rates are saved.
std::string SavedListing(const AnsiString& rateFile, const std::vector<std::uint8_t>& written) {
    std::ostringstream listing;
    listing << FormatUtf8(texts::OutcomeSaved, {AnsiToUtf8(rateFile, TextPolicy::Replace)}) << "\n";
    try {
        if (written.empty())
            PrintRateFile(rateFile, listing);
        else
            PrintRatePacket(written, listing);
    } catch (const Exception& e) {
        Say(FormatUtf8(texts::RateFileMissing,
                       {AnsiToUtf8(rateFile, TextPolicy::Replace), MessageUtf8(e)}));
    }
    return listing.str();
}

// How far the run got, for a display that goes away under it: before the save nothing is
// saved and the window system's status stands; after it the rates are in place, so the run
// ends as saved, its outcome printed if it was not yet. The window system calls in from inside
// Xlib, possibly after main has returned: the state is never destroyed.
struct SaveState {
    bool saved = false;
    bool reported = false;
    std::string listing;
};

SaveState& Saved() {
    static SaveState* state = new SaveState;
    return *state;
}

int StatusOfLostDisplay() {
    SaveState& state = Saved();
    if (!state.saved) return X11LostStatus;
    if (!state.reported) {
        state.reported = true;
        Report(state.listing);
    }
    Say(texts::DisplayLostAfterSave);
    return exSaved;
}

// The module's InputStep, by its unit-qualified export, and its value while a rate is awaited.
constexpr const char* InputStepExport = "_ZN16UFrmOutrasMoedas9InputStepE";
constexpr std::uint8_t isValoresOrdinal = 1;

// Why nothing was saved, for the outcome line. A module without the InputStep export cannot tell
// a cancel from a packet without currencies.
std::string EndingText(CaptureEnding::Ending ending, bool knowsInputStep) {
    switch (ending) {
        case CaptureEnding::Ending::Declined:
            return texts::EndingDeclined;
        case CaptureEnding::Ending::ErrorShown:
            return texts::EndingError;
        case CaptureEnding::Ending::Cancelled:
        case CaptureEnding::Ending::NoCurrency:
            if (!knowsInputStep) return texts::EndingUnknown;
            return ending == CaptureEnding::Ending::Cancelled ? texts::EndingCancelled
                                                              : texts::EndingNoCurrency;
        case CaptureEnding::Ending::Saved:
            break;
    }
    return texts::EndingUnknown;
}

int RunCapture(const PosHostOptions& o) {
    if (!LoadLocale(o)) return exUsage;
    const std::optional<AnsiString> folder = ProgramFolder();
    if (!folder) return exUsage;
    const AnsiString& exeDir = *folder;

    OleVariant packet;
    try {
        packet = o.packetFile.empty() ? SamplePacket() : PacketFromFile(o.packetFile);
    } catch (const EUsageError& e) {
        Say(FormatUtf8(texts::BadPacket, {MessageUtf8(e)}));
        return exUsage;
    }

    ScriptGuard guard(o.graceSeconds);
    std::unique_ptr<UiSession> ui;
    try {
        ui = std::make_unique<UiSession>(o, guard);
    } catch (const EUsageError& e) {
        Say(MessageUtf8(e));
        return exUsage;
    }

    const std::string modulePath = o.moduleFile.empty()
                                       ? AnsiToUtf8(exeDir, TextPolicy::Replace) + ModuleFileName
                                       : o.moduleFile;
    HMODULE handle = nullptr;
    try {
        handle = LoadPackage(PathForSystem(modulePath, "--module"));
    } catch (const EUsageError& e) {
        Say(MessageUtf8(e));
        return exUsage;
    } catch (const EPackageError& e) {
        // The loader's message names the file already as a rule; say it once.
        const std::string reason = MessageUtf8(e);
        Say(reason.find(modulePath) != std::string::npos
                ? FormatUtf8(texts::ModuleLoadNamed, {reason})
                : FormatUtf8(texts::ModuleLoad, {modulePath, reason}));
        return exUsage;
    }
    LoadedModule module(handle);
    auto cria = reinterpret_cast<TCriaOutrasMoedas>(GetPackageProc(handle, "CriaOutrasMoedas"));
    if (!cria) {
        Say(FormatUtf8(texts::ModuleExport, {modulePath, "CriaOutrasMoedas"}));
        return exUsage;
    }

    // After the load: the keyboard library's unit, initialised with the module, selects the
    // backend of POS_TECLADO, and the option must win over it. Tracing wraps what is selected.
    if (o.device) {
        try {
            SelecionaTeclado(PathForSystem(*o.device, "--device"));
        } catch (const EUsageError& e) {
            Say(MessageUtf8(e));
            return exUsage;
        } catch (const ETecladoError& e) {
            Say(FormatUtf8(texts::BadDevice, {MessageUtf8(e)}));
            return exUsage;
        }
    }
    if (o.trace) HostTrace::Install();

    // What the module writes to its rate file, kept as written: another capture saving into the
    // same folder may replace the file before it is printed. A save whose folder flush failed
    // is in place; its warning goes to stderr and the outcome stays "saved".
    const AnsiString rateFile = exeDir + ArquivoMoedas;
    struct ObserverRemoved {
        ~ObserverRemoved() { db::AtomicFile::SetObserver({}); }
    } observerRemoved;
    db::AtomicFile::SetObserver([&rateFile](const db::AtomicFile::Outcome& outcome,
                                            const std::uint8_t* data, std::size_t size) {
        if (ExtractFileName(outcome.target) == ArquivoMoedas) {
            Saved().listing = SavedListing(rateFile, {data, data + size});
            Saved().saved = true;
        }
        if (!outcome.durable) Say(AnsiToUtf8(outcome.warning, TextPolicy::Replace));
    });
    OnDisplayLost(StatusOfLostDisplay);

    // What a host sees of the call, to tell which way it ended. Chained to the trace's observer.
    CaptureEnding ending;
    ui->OnErrorReport([&ending] { ending.ErrorReported(); });
    TMensagemObservador traced;
    traced = SetMensagemObservador([&ending, &traced](const TMensagemEntrada& e) {
        ending.DialogClosed(e.Chamada.Tipo == tmPergunta, e.Resposta);
        if (traced) traced(e);
    });
    const auto* inputStep =
        static_cast<const std::uint8_t*>(GetPackageProc(handle, InputStepExport));

    ui->StartInput();
    const bool saved = cria(packet);
    guard.CaptureEnded();
    ui->StopInput();
    SetMensagemObservador(traced);
    ui->OnErrorReport({});
    if (o.trace) HostTrace::Uninstall();

    if (!saved) {
        const bool awaiting = inputStep && *inputStep == isValoresOrdinal;
        Report(FormatUtf8(texts::OutcomeNotSaved,
                          {EndingText(ending.Decide(false, awaiting), inputStep != nullptr)}) +
               "\n");
        return exNotSaved;
    }
    SaveState& state = Saved();
    if (!state.saved) state.listing = SavedListing(rateFile, {});
    state.reported = true;
    Report(state.listing);
    return exSaved;
}

}  // namespace

int RunPosHost(int argc, char** argv) {
    PrepareHostProcess();
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitStatus;
    // Whatever the module let escape reaches the host: a host would log it and go on; pos-host
    // reports it and ends as a capture that saved nothing. Not only the platform's errors: an
    // exhausted memory must end in a status, never in an abort.
    try {
        return RunCapture(*parsed.options);
    } catch (const Exception& e) {
        Say(FormatUtf8(texts::UnhandledError, {MessageUtf8(e)}));
    } catch (const std::bad_alloc&) {
        Say(texts::OutOfMemory);
    } catch (const std::exception& e) {
        Say(FormatUtf8(texts::UnhandledError, {e.what()}));
    } catch (...) {
        Say(FormatUtf8(texts::UnhandledError, {"?"}));
    }
    return exNotSaved;
}

}  // namespace poshost
