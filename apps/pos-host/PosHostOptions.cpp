#include "apps/pos-host/PosHostOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "apps/clitexts/CliPortuguese.h"
#include "apps/pos-host/ExitStatus.h"
#include "apps/pos-host/HostProcess.h"
#include "apps/pos-host/PosHostTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TerminalText.h"

namespace poshost {

namespace {

// A scripted run that waits longer than this for a capture nobody can type into was misspelt.
constexpr double MaxGraceSeconds = 3600;
constexpr const char* MaxGraceText = "3600";

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    PosHostOptions o;
    CLI::App app{texts::AppHelp, "pos-host"};
    UsePortugueseTexts(app);
    // The packet file is checked when it is opened (PacketFile.h): a check here would look it up
    // by a narrow name, which Windows reads in the ANSI code page, not in UTF-8.
    app.add_option("--packet", o.packetFile, texts::PacketHelp);
    app.add_option("--module", o.moduleFile, FormatUtf8(texts::ModuleHelp, {ModuleFileName}));
    app.add_flag("--headless", o.headless, texts::HeadlessHelp);
    app.add_option("--display", o.display, texts::DisplayHelp);
    app.add_option("--keys", o.keys, texts::KeysHelp);
    app.add_option("--snapshots", o.snapshotsDir, texts::SnapshotsHelp);
    CLI::Option* grace =
        app.add_option("--grace", o.graceSeconds, FormatUtf8(texts::GraceHelp, {MaxGraceText}))
            ->default_val(2.0);
    app.add_option("--device", o.device, texts::DeviceHelp);
    app.add_flag("--trace", o.trace, texts::TraceHelp);
    app.add_option("--locale", o.locale, texts::LocaleHelp);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // As a listing: a help that cannot be written is said on stderr; it was asked and given.
        if (const std::optional<std::string> failure = WriteStdout(app.help()))
            std::cerr << FormatUtf8(texts::HelpNotWritten, {*failure}) << "\n";
        return {std::nullopt, exSaved};
    } catch (const CLI::ParseError& e) {
        std::cerr << FormatUtf8(texts::BadUsage, {TerminalText(PortugueseText(e))}) << "\n";
        return {std::nullopt, exUsage};
    }
    // Not a validator of the parser's: NaN passes every comparison but this one.
    if (!(o.graceSeconds >= 0 && o.graceSeconds <= MaxGraceSeconds)) {
        std::cerr << FormatUtf8(texts::BadUsage,
                                {FormatUtf8(texts::BadGrace,
                                            {TerminalText(grace->results().at(0)), MaxGraceText})})
                  << "\n";
        return {std::nullopt, exUsage};
    }
    return {std::move(o), exSaved};
}

}  // namespace poshost
