#pragma once
// The list of texts that stores its own lines and tells when they changed (a memo repaints on it).
#include <vector>

#include "platform/classes/TNotifyEvent.h"
#include "platform/classes/TStrings.h"

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(std::vector<AnsiString> lines) : m_lines(std::move(lines)) {}

    int Count() const override { return static_cast<int>(m_lines.size()); }
    AnsiString Strings(int index) const override;
    void SetStrings(int index, const AnsiString& text) override;
    void Insert(int index, const AnsiString& text) override;
    void Delete(int index) override;
    void Clear() override;

    // Runs after every change, or once at the end of an update (BeginUpdate/EndUpdate). The
    // handler may read the list but must not change it.
    TNotifyEvent OnChange;

protected:
    void EndOfUpdate() override;

private:
    void changed();
    void checkIndex(int index, int limit) const;

    std::vector<AnsiString> m_lines;
    bool m_changedWhileUpdating = false;
};
