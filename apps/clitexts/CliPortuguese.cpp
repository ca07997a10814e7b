/*
 * Puts the command-line parser's help and errors into Portuguese. UsePortugueseTexts relabels the
 * formatter of one App and remakes its help flag. PortugueseText works on an error already thrown:
 * it tries the English message against a table of patterns in order, takes the captured parts of
 * the first full match and puts them into the paired template. A message that no pattern matches
 * still gives a text, either as it stands or wrapped in Other.
 */
#include "apps/clitexts/CliPortuguese.h"

#include <CLI/CLI.hpp>

#include <regex>
#include <vector>

#include "apps/clitexts/CliTexts.h"
#include "platform/rtl/SysUtils.h"

void UsePortugueseTexts(CLI::App& app) {
    const auto formatter = app.get_formatter();
    formatter->label("Usage", clitexts::Usage);
    formatter->label("OPTIONS", clitexts::Options);
    formatter->label("SUBCOMMAND", clitexts::Subcommand);
    formatter->label("SUBCOMMANDS", clitexts::Subcommand);
    formatter->label("Positionals", clitexts::Positionals);
    formatter->label("REQUIRED", clitexts::Required);
    formatter->label("TEXT", clitexts::Text);
    formatter->label("FLOAT", clitexts::Number);
    formatter->label("INT", clitexts::Number);
    formatter->label("UINT", clitexts::Number);
    formatter->label("NUMBER", clitexts::Number);
    // Named before the help flag is made, since an option takes the defaults in force at its
    // creation.
    app.option_defaults()->group(clitexts::OptionsGroup);
    app.set_help_flag("-h,--help", clitexts::HelpFlag);
}

std::string PortugueseText(const CLI::Error& error) {
    struct Wording {
        std::regex english;
        const char* portuguese;  // %1... the pattern's groups in order
    };
    // Built on the first call and kept, as compiling a std::regex is costly.
    static const std::vector<Wording> wordings = [] {
        std::vector<Wording> w;
        const auto add = [&w](const char* english, const char* portuguese) {
            w.push_back({std::regex(english), portuguese});
        };
        add("^The following argument was not expected: (.*)$", clitexts::NotExpected);
        add("^The following arguments were not expected: (.*)$", clitexts::NotExpectedMany);
        // Must stand before the general "is required" pattern, which would also match this message
        // and capture "A subcommand" as a name.
        add("^A subcommand is required$", clitexts::SubcommandRequired);
        add("^(.*) is required$", clitexts::IsRequired);
        add("^(.*): [0-9]+ required .* missing$", clitexts::ValueMissing);
        // "Expected exactly 2 arguments to --x, got 1" gives the parts 2, --x, 1; the swap below
        // makes them --x, 2, 1, as the template numbers them.
        add("^Expected exactly ([0-9]+) arguments? to (.*), got ([0-9]+)$",
            clitexts::ArgumentCount);
        add("^Could not convert: (.*) = (.*)$", clitexts::NotConvertible);
        // Needs no swap although the value comes first in the English: the template itself puts %2
        // before %1.
        add("^The value (.*) is not an allowed value for (.*)$", clitexts::NotAllowed);
        add("^(.*) requires (.*)$", clitexts::Requires);
        add("^(.*) not found$", clitexts::NotFound);
        return w;
    }();
    // A named copy, because the smatch keeps iterators into the string it matched.
    const std::string english = error.what();
    std::smatch m;
    for (const Wording& w : wordings) {
        if (!std::regex_match(english, m, w.english)) continue;
        std::vector<std::string> parts;
        for (std::size_t i = 1; i < m.size(); ++i) parts.push_back(m[i]);
        // ArgumentCount names the option second.
        if (w.portuguese == clitexts::ArgumentCount) std::swap(parts[0], parts[1]);
        switch (parts.size()) {
            case 0:
                return FormatUtf8(w.portuguese);
            case 1:
                return FormatUtf8(w.portuguese, {parts[0]});
            case 2:
                return FormatUtf8(w.portuguese, {parts[0], parts[1]});
            // Three groups is the most a pattern here has; one with more needs a case of its own.
            default:
                return FormatUtf8(w.portuguese, {parts[0], parts[1], parts[2]});
        }
    }
    // A validator's own message ("--grace: ..."): the programs write theirs in Portuguese.
    if (error.get_name() == "ValidationError") return english;
    return FormatUtf8(clitexts::Other, {english});
}
