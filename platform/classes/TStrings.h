#pragma once
// An ordered list of texts. The storage is the derived class's (TStringList keeps a vector; a
// control may keep its own); everything else is built on the few virtual members.
#include <vector>

#include "platform/classes/TPersistent.h"
#include "platform/rtl/AnsiString.h"

class TStrings : public TPersistent {
public:
    TStrings() = default;

    virtual int Count() const = 0;
    // EStringListError for an index outside 0..Count()-1.
    virtual AnsiString Strings(int index) const = 0;
    virtual void SetStrings(int index, const AnsiString& text) = 0;
    // Index 0..Count(); EStringListError otherwise.
    virtual void Insert(int index, const AnsiString& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    AnsiString operator[](int index) const { return Strings(index); }
    // Appends; returns the index of the new line.
    int Add(const AnsiString& text);
    // Index of the first line equal to the text (ASCII letters case-insensitive); -1 if none.
    int IndexOf(const AnsiString& text) const;
    // The lines joined, each followed by "\r\n".
    AnsiString Text() const;
    // Replaces the content by the lines of the text, split at "\r\n", "\n" or "\r"; a final line
    // break adds no empty line.
    void SetText(const AnsiString& text);
    void Assign(const TStrings& source);
    void Assign(const std::vector<AnsiString>& lines);
    std::vector<AnsiString> ToVector() const;

    // Between BeginUpdate and the matching EndUpdate a list may hold back its change
    // notifications and send one at the end.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const noexcept { return m_updateCount > 0; }

protected:
    // Called by EndUpdate of the outermost pair.
    virtual void EndOfUpdate() {}

private:
    int m_updateCount = 0;
};
