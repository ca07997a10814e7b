/*
 * Looks up and replaces texts in a list of "key|text" lines. Msg and SetMsg both find their line
 * through indexOf, a linear search in which the first match wins, so a later line with the same
 * key is never reached.
 */
#include "host/common/TMessages.h"

#include <algorithm>
#include <cctype>

#include "platform/classes/TStringList.h"

namespace {

// Case is ignored for ASCII letters only: 1252 accents compare as they are.
bool sameKey(const AnsiString& line, std::size_t length, const AnsiString& key) {
    // The length test comes first: it keeps the comparison within the line's key and stops "Val"
    // from matching "Valor".
    return length == key.size() &&
           std::equal(key.begin(), key.end(), line.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

TMessages::TMessages(TComponent* owner)
    : TComponent(owner), m_messages(std::make_unique<TStringList>()) {}

TMessages::~TMessages() = default;

TStrings& TMessages::Messages() noexcept {
    return *m_messages;
}
const TStrings& TMessages::Messages() const noexcept {
    return *m_messages;
}
void TMessages::SetMessages(const TStrings& lines) {
    m_messages->Assign(lines);
}

int TMessages::indexOf(const AnsiString& key) const {
    for (int i = 0; i < m_messages->Count(); ++i) {
        const AnsiString line = m_messages->Strings(i);
        const auto bar = line.find('|');
        // A line that starts with '|' has an empty key and matches only an empty one.
        if (bar != AnsiString::npos && sameKey(line, bar, key)) return i;
    }
    return -1;
}

AnsiString TMessages::Msg(const AnsiString& key) const {
    const int i = indexOf(key);
    if (i < 0) return key;
    const AnsiString line = m_messages->Strings(i);
    return line.substr(line.find('|') + 1);
}

bool TMessages::SetMsg(const AnsiString& key, const AnsiString& text) {
    const int i = indexOf(key);
    if (i < 0) return false;
    const AnsiString line = m_messages->Strings(i);
    // The line is kept up to and including its first '|', so "Key|old" becomes "Key|new" whatever
    // case the caller used.
    m_messages->SetStrings(i, line.substr(0, line.find('|') + 1) + text);
    return true;
}
