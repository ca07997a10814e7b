#pragma once
// A form's message table: a non-visual component whose Messages hold lines "key|text", streamed
// from a layout as
//     object msgPadrao: TMessages
//       Messages.Strings = ('ValorCotZero|Valor da cota' + #231 + #227 + 'o ...' ...)
//     end
//
// Msg(key) is the text after the first '|' of the first line whose key (the part before it)
// equals the key without regard to case; the text may itself hold '|'. Lines without '|' are
// not entries. A key with no line gives the key itself: the operator still sees something, and
// support can tell from it which text is missing.
#include <memory>

#include "platform/classes/TComponent.h"
#include "platform/classes/TStrings.h"
#include "platform/rtl/AnsiString.h"

class TStringList;

class TMessages : public TComponent {
public:
    explicit TMessages(TComponent* owner);
    ~TMessages() override;

    TStrings& Messages() noexcept;
    const TStrings& Messages() const noexcept;
    void SetMessages(const TStrings& lines);

    AnsiString Msg(const AnsiString& key) const;
    // Replaces the text of the key's line, keeping the key as written there; false when the
    // table has no such key (nothing changes then). Trad uses it.
    bool SetMsg(const AnsiString& key, const AnsiString& text);

private:
    int indexOf(const AnsiString& key) const;

    std::unique_ptr<TStringList> m_messages;
};
