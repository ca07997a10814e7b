/*
 * Turns a UTF-8 script into an ordered list of key, click and snap steps, then hands them out one
 * at a time. Parse walks the text once: a plain character becomes a key step, a word in braces a
 * command, and a doubled opening brace the brace itself. Each step keeps the character position
 * where it began, and script errors leave as EInputScriptError with such a position. Take moves a
 * cursor through the finished list.
 */
#include "platform/vcl/TInputScript.h"

#include <strings.h>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/VclTexts.h"
#include "platform/winapi/KeyCodes.h"

namespace {

struct Command {
    const char* name;
    WORD key;
    char character;
};

// Character 0 marks a key that types nothing, such as Del; Enter, Esc, BS and Tab carry their
// control code beside the key.
constexpr Command kCommands[] = {
    {"Enter", VK_RETURN, 13}, {"Esc", VK_ESCAPE, 27}, {"BS", VK_BACK, 8},
    {"Del", VK_DELETE, 0},    {"Up", VK_UP, 0},       {"Down", VK_DOWN, 0},
    {"Left", VK_LEFT, 0},     {"Right", VK_RIGHT, 0}, {"Tab", VK_TAB, 9},
};

}  // namespace

TInputScript TInputScript::Parse(std::string_view script) {
    TInputScript result;
    std::size_t i = 0;
    int position = 0;            // characters, not bytes
    // Positions start at 1, which leaves 0 free to mean that no burst is open.
    int burstAt = 0;             // where the open burst began; 0: none open
    std::size_t burstFirst = 0;  // its first step
    auto misplaced = [](const std::string& word, int at) {
        return EInputScriptError(
            FormatText(vcl::texts::ScriptBurstMisplaced, {word, std::to_string(at)}));
    };
    while (i < script.size()) {
        ++position;
        const int here = position;
        const unsigned char lead = static_cast<unsigned char>(script[i]);
        if (lead == '\n' || lead == '\r') {  // line breaks only lay out a long script
            ++i;
            continue;
        }
        // Tested before the command branch, which would otherwise take the first brace as the
        // start of a command.
        if (lead == '{' && i + 1 < script.size() && script[i + 1] == '{') {
            result.m_steps.push_back(Step{Step::Kind::Key, 0, '{', {}, here});
            i += 2;
            ++position;
            continue;
        }
        if (lead == '{') {
            const std::size_t close = script.find('}', i + 1);
            if (close == std::string_view::npos) {
                throw EInputScriptError(
                    FormatText(vcl::texts::ScriptUnclosed, {std::to_string(here)}));
            }
            const std::string_view body = script.substr(i + 1, close - i - 1);
            // Must run while i is still on the opening brace. In "a{Tab}b" the brace is at 2 and
            // close - i is 4, so position lands on 6 and b is reported at 7. Each extra byte of a
            // non-ASCII click target pushes later positions up by one.
            position += static_cast<int>(close - i);  // approximately: commands are ASCII
            i = close + 1;
            const std::size_t space = body.find(' ');
            const std::string word(body.substr(0, space));
            if (strcasecmp(word.c_str(), "click") == 0) {
                // Only the outer spaces are trimmed; spaces inside the target stay part of the
                // name.
                std::string_view target =
                    space == std::string_view::npos ? std::string_view() : body.substr(space + 1);
                while (!target.empty() && target.front() == ' ') target.remove_prefix(1);
                while (!target.empty() && target.back() == ' ') target.remove_suffix(1);
                if (target.empty())
                    throw EInputScriptError(
                        FormatText(vcl::texts::ScriptNoTarget, {std::to_string(here)}));
                AnsiString name;
                try {
                    name = Utf8ToAnsi(target);
                } catch (const Exception&) {
                    throw EInputScriptError(
                        FormatText(vcl::texts::ScriptNotAnsi, {std::to_string(here)}));
                }
                result.m_steps.push_back(Step{Step::Kind::Click, 0, 0, name, here});
                continue;
            }
            // Commands other than click must fill the braces exactly: "{Enter }" contains a space,
            // so it matches nothing below and ends as unknown.
            if (space == std::string_view::npos && strcasecmp(word.c_str(), "snap") == 0) {
                if (burstAt) throw misplaced(word, here);
                result.m_steps.push_back(Step{Step::Kind::Snap, 0, 0, {}, here});
                continue;
            }
            if (space == std::string_view::npos && strcasecmp(word.c_str(), "burst") == 0) {
                if (burstAt) throw misplaced(word, here);
                burstAt = here;
                burstFirst = result.m_steps.size();
                continue;
            }
            if (space == std::string_view::npos && strcasecmp(word.c_str(), "end") == 0) {
                if (!burstAt) throw misplaced(word, here);
                // Links each step of the burst to its successor, leaving the last unlinked:
                // "{burst}ab{end}" marks a but not b. Writing s + 1 < size() rather than s <
                // size() - 1 keeps an empty burst at the start of a script from wrapping the
                // unsigned size.
                for (std::size_t s = burstFirst; s + 1 < result.m_steps.size(); ++s)
                    result.m_steps[s].withNext = true;
                burstAt = 0;
                continue;
            }
            bool found = false;
            if (space == std::string_view::npos) {
                for (const Command& c : kCommands) {
                    if (strcasecmp(word.c_str(), c.name) == 0) {
                        result.m_steps.push_back(
                            Step{Step::Kind::Key, c.key, c.character, {}, here});
                        found = true;
                        break;
                    }
                }
            }
            if (!found) {
                AnsiString shown;
                // Replaces byte by byte, so a two-byte UTF-8 character shows as two question
                // marks.
                for (char ch : body)
                    shown += (static_cast<unsigned char>(ch) >= 0x20 &&
                              static_cast<unsigned char>(ch) < 0x7F)
                                 ? ch
                                 : '?';
                throw EInputScriptError(
                    FormatText(vcl::texts::ScriptUnknown, {shown, std::to_string(here)}));
            }
            continue;
        }
        const std::size_t length = Utf8SequenceLength(lead);
        // The length check matters because substr would silently shorten a sequence cut off by the
        // end of the script.
        if (length == 0 || i + length > script.size()) {
            throw EInputScriptError(FormatText(vcl::texts::ScriptNotAnsi, {std::to_string(here)}));
        }
        AnsiString ansi;
        try {
            ansi = Utf8ToAnsi(script.substr(i, length));
        } catch (const Exception&) {
            throw EInputScriptError(FormatText(vcl::texts::ScriptNotAnsi, {std::to_string(here)}));
        }
        i += length;
        const char character = ansi.empty() ? '\0' : ansi[0];
        // Without a key (an accent, a tab typed as it is) the character goes alone, as an input
        // method would send it; the keys themselves are written as {Tab}, {Enter} ...
        result.m_steps.push_back(Step{Step::Kind::Key,
                                      VirtualKeyOfCharacter(static_cast<unsigned char>(character)),
                                      character,
                                      {},
                                      here});
    }
    // Reports where the burst began, not the end of the script.
    if (burstAt)
        throw EInputScriptError(FormatText(vcl::texts::ScriptBurstOpen, {std::to_string(burstAt)}));
    return result;
}

// The reference points into m_steps, so it lives no longer than the script. Taking past the last
// step throws std::out_of_range from at().
const TInputScript::Step& TInputScript::Take() {
    return m_steps.at(m_next++);
}
