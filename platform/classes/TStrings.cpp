/*
 * Builds searching, joining, splitting and copying on the derived class's virtual members. SetText
 * and both Assign forms end in the vector Assign, which refills the list inside one update.
 */
#include "platform/classes/TStrings.h"

#include <strings.h>

int TStrings::Add(const AnsiString& text) {
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::IndexOf(const AnsiString& text) const {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const AnsiString line = Strings(i);
        // Sizes are compared first, so a mere prefix does not match and strncasecmp stays within
        // both texts.
        if (line.size() == text.size() && strncasecmp(line.data(), text.data(), text.size()) == 0)
            return i;
    }
    return -1;
}

AnsiString TStrings::Text() const {
    AnsiString out;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        out += Strings(i);
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const AnsiString& text) {
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the second half of "\r\n", which would otherwise add an empty line:
        // "a\r\n\r\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    Assign(lines);
}

void TStrings::Assign(const TStrings& source) {
    // Assigning a list to itself changes nothing and starts no update.
    if (&source == this) return;
    Assign(source.ToVector());
}

void TStrings::Assign(const std::vector<AnsiString>& lines) {
    BeginUpdate();
    try {
        Clear();
        for (const AnsiString& line : lines) Add(line);
    } catch (...) {
        // Keeps the update count balanced when a line cannot be added; the list then holds the
        // lines added so far.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::vector<AnsiString> TStrings::ToVector() const {
    std::vector<AnsiString> out;
    const int count = Count();
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(Strings(i));
    return out;
}

void TStrings::BeginUpdate() {
    ++m_updateCount;
}

void TStrings::EndUpdate() {
    // An unmatched call is ignored, so the count never goes negative.
    if (m_updateCount == 0) return;
    if (--m_updateCount == 0) EndOfUpdate();
}
