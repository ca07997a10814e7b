#include "apps/pos-host/PosHost.h"

#include <iostream>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/ExitStatus.h"
#include "apps/pos-host/HostTrace.h"
#include "apps/pos-host/PacketFile.h"
#include "apps/pos-host/PosHostOptions.h"
#include "apps/pos-host/PosHostTexts.h"
#include "apps/pos-host/RateTablePrinter.h"
#include "apps/pos-host/ScriptGuard.h"
#include "apps/pos-host/UiSession.h"
#include "host/keyboard/ETecladoError.h"
#include "host/keyboard/Teclado.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/EPackageError.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Package.h"
#include "platform/rtl/Paths.h"

namespace poshost {
namespace {

// The module's entry as a host sees it through the loader: C linkage, a reference parameter.
using TCriaOutrasMoedas = bool (*)(const OleVariant&);

constexpr const char* ModuleFileName = "libOutrasMoedas.so";
constexpr const char* RateFileName = "cdsMoedas.cds";

void Say(const std::string& line) {
    std::cerr << line << std::endl;
}

// Unloads on every way out, also when the capture throws something the module let pass.
class LoadedModule {
public:
    explicit LoadedModule(HMODULE handle) : m_handle(handle) {}
    ~LoadedModule() {
        try {
            UnloadPackage(m_handle);
        } catch (const Exception& e) {
            Say(PosHostText(texts::UnhandledError, {MessageUtf8(e)}));
        }
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    HMODULE handle() const { return m_handle; }

private:
    HMODULE m_handle;
};

int RunCapture(const PosHostOptions& o) {
    try {
        LoadFormatSettings(o.locale ? o.locale->c_str() : "");
    } catch (const EConvertError& e) {
        Say(PosHostText(texts::BadLocale, {MessageUtf8(e)}));
        return exUsage;
    }

    OleVariant packet;
    try {
        packet = o.packetFile.empty() ? SamplePacket() : PacketFromFile(o.packetFile);
    } catch (const EUsageError& e) {
        Say(PosHostText(texts::BadPacket, {MessageUtf8(e)}));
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

    const AnsiString exeDir = IncludeTrailingPathDelimiter(ExtractFileDir(ExeFileName()));
    const std::string modulePath = o.moduleFile.empty()
                                       ? AnsiToUtf8(exeDir, TextPolicy::Replace) + ModuleFileName
                                       : o.moduleFile;
    HMODULE handle = nullptr;
    try {
        handle = LoadPackage(Utf8ToAnsi(modulePath, TextPolicy::Replace));
    } catch (const EPackageError& e) {
        // The loader's message names the file already as a rule; say it once.
        const std::string reason = MessageUtf8(e);
        Say(reason.find(modulePath) != std::string::npos ? PosHostText(texts::ModuleLoadNamed, {reason})
                                                          : PosHostText(texts::ModuleLoad, {modulePath, reason}));
        return exUsage;
    }
    LoadedModule module(handle);
    auto cria = reinterpret_cast<TCriaOutrasMoedas>(GetPackageProc(handle, "CriaOutrasMoedas"));
    if (!cria) {
        Say(PosHostText(texts::ModuleExport, {modulePath, "CriaOutrasMoedas"}));
        return exUsage;
    }

    // After the load: the keyboard library's unit, initialised with the module, selects the
    // backend of POS_TECLADO, and the option must win over it. Tracing wraps what is selected.
    if (o.device) {
        try {
            SelecionaTeclado(Utf8ToAnsi(*o.device, TextPolicy::Replace));
        } catch (const ETecladoError& e) {
            Say(PosHostText(texts::BadDevice, {MessageUtf8(e)}));
            return exUsage;
        }
    }
    if (o.trace)
        HostTrace::Install();

    ui->StartInput();
    const bool saved = cria(packet);
    guard.CaptureEnded();
    ui->StopInput();
    if (o.trace)
        HostTrace::Uninstall();

    const AnsiString rateFile = exeDir + RateFileName;
    if (!saved) {
        std::cout << texts::OutcomeNotSaved << std::endl;
        return exNotSaved;
    }
    std::cout << PosHostText(texts::OutcomeSaved, {AnsiToUtf8(rateFile, TextPolicy::Replace)})
              << "\n";
    try {
        PrintRateFile(rateFile, std::cout);
    } catch (const Exception& e) {
        Say(PosHostText(texts::RateFileMissing,
                        {AnsiToUtf8(rateFile, TextPolicy::Replace), MessageUtf8(e)}));
    }
    std::cout.flush();
    return exSaved;
}

}  // namespace

int RunPosHost(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitStatus;
    try {
        return RunCapture(*parsed.options);
    } catch (const Exception& e) {
        // Whatever the module let escape reaches the host: a host would log it and go on; pos-host
        // reports it and ends as a capture that saved nothing.
        Say(PosHostText(texts::UnhandledError, {MessageUtf8(e)}));
        return exNotSaved;
    }
}

}  // namespace poshost
