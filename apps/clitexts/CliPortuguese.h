#pragma once
// The command-line parser (CLI11) speaking Portuguese, for pos-host and cdstool: the help's
// headings and its help flag, and the parser's errors told again from the parts of its own
// English messages.
//
// Hazard: the errors are recognised by the wording of the installed CLI11 (Debian's 2.1); a
// message of another wording comes out whole inside CliTexts' Other text, never lost. The
// tests of both programs hold the wordings they meet.
#include <string>

namespace CLI {
class App;
class Error;
}  // namespace CLI

// Before the options are added, on the program and on each of its subcommands: the group they
// go in is named here, and the help flag made again in it.
void UsePortugueseTexts(CLI::App& app);

// The error's text in Portuguese, in UTF-8, without the program's name.
std::string PortugueseText(const CLI::Error& error);
