/*
 * Keeps the lines in a vector. The modifiers that take an index check it before touching the
 * vector, and every real change ends in changed(), which calls OnChange at once or, during an
 * update, only sets a flag that EndOfUpdate turns into one call.
 */
#include "platform/classes/TStringList.h"

#include "platform/classes/ClassesTexts.h"
#include "platform/classes/EStringListError.h"
#include "platform/rtl/SysUtils.h"

AnsiString TStringList::Strings(int index) const {
    checkIndex(index, Count() - 1);
    return m_lines[static_cast<std::size_t>(index)];
}

void TStringList::SetStrings(int index, const AnsiString& text) {
    checkIndex(index, Count() - 1);
    m_lines[static_cast<std::size_t>(index)] = text;
    changed();
}

void TStringList::Insert(int index, const AnsiString& text) {
    // The limit is Count() here, so inserting at the end is allowed; elsewhere it is Count() - 1,
    // which on an empty list refuses every index.
    checkIndex(index, Count());
    m_lines.insert(m_lines.begin() + index, text);
    changed();
}

void TStringList::Delete(int index) {
    checkIndex(index, Count() - 1);
    m_lines.erase(m_lines.begin() + index);
    changed();
}

void TStringList::Clear() {
    if (m_lines.empty()) return;
    m_lines.clear();
    changed();
}

void TStringList::EndOfUpdate() {
    if (!m_changedWhileUpdating) return;
    // Reset before the handler runs, so a throwing handler leaves no stale flag.
    m_changedWhileUpdating = false;
    if (OnChange) OnChange(this);
}

void TStringList::changed() {
    if (Updating()) {
        m_changedWhileUpdating = true;
        return;
    }
    if (OnChange) OnChange(this);
}

void TStringList::checkIndex(int index, int limit) const {
    if (index < 0 || index > limit) {
        throw EStringListError(FormatText(classes::texts::ListIndex,
                                          {std::to_string(index), std::to_string(Count())}));
    }
}
