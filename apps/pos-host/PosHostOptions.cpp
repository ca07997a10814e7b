#include "apps/pos-host/PosHostOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/pos-host/ExitStatus.h"
#include "apps/pos-host/HostProcess.h"
#include "apps/pos-host/PosHostTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TerminalText.h"

namespace poshost {

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    PosHostOptions o;
    CLI::App app{texts::AppHelp, "pos-host"};
    // The packet file is checked when it is opened (PacketFile.h): a check here would look it up
    // by a narrow name, which Windows reads in the ANSI code page, not in UTF-8.
    app.add_option("--packet", o.packetFile, texts::PacketHelp);
    app.add_option("--module", o.moduleFile, FormatUtf8(texts::ModuleHelp, {ModuleFileName}));
    app.add_flag("--headless", o.headless, texts::HeadlessHelp);
    app.add_option("--display", o.display, texts::DisplayHelp);
    app.add_option("--keys", o.keys, texts::KeysHelp);
    app.add_option("--snapshots", o.snapshotsDir, texts::SnapshotsHelp);
    app.add_option("--grace", o.graceSeconds, texts::GraceHelp)
        ->check(CLI::NonNegativeNumber)
        ->default_val(2.0);
    app.add_option("--device", o.device, texts::DeviceHelp);
    app.add_flag("--trace", o.trace, texts::TraceHelp);
    app.add_option("--locale", o.locale, texts::LocaleHelp);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help() << std::flush;
        if (!std::cout) {
            std::cerr << texts::HelpNotWritten << "\n";
            return {std::nullopt, exUsage};
        }
        return {std::nullopt, exSaved};
    } catch (const CLI::ParseError& e) {
        std::cerr << FormatUtf8(texts::BadUsage, {TerminalText(e.what())}) << "\n";
        return {std::nullopt, exUsage};
    }
    return {std::move(o), exSaved};
}

}  // namespace poshost
