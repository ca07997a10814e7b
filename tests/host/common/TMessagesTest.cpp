/*
 * Checks a table of "key|text" lines both ways: Msg finds a line by its key and falls back to the
 * key itself, while SetMsg rewrites the text of a line that is already there.
 */
#include "host/common/TMessages.h"

#include <gtest/gtest.h>

#include "platform/classes/TStrings.h"

namespace {

TEST(TMessages, MsgGivesTheTextOfTheKeyAndTheKeyItselfWhenItHasNoLine) {
    TMessages m(nullptr);
    // ValorCotZero stands twice on purpose: the first line must win, so the last one's text is
    // never returned.
    m.Messages().Assign(std::vector<AnsiString>{
        "ValorCotZero|Valor da cotação deve ser maior que zero."_ansi,
        "sem barra",
        "Pipe|a|b",
        "Vazio|",
        "ValorCotZero|segunda linha da mesma chave",
    });
    struct Case {
        const char* key;
        AnsiString expected;
    } const cases[] = {
        {"ValorCotZero", "Valor da cotação deve ser maior que zero."_ansi},
        {"valorcotzero", "Valor da cotação deve ser maior que zero."_ansi},  // keys ignore case
        {"Pipe", "a|b"},                         // only the first bar splits
        {"Vazio", ""},                           // present but empty
        {"ConfAlterMoedas", "ConfAlterMoedas"},  // absent: the key
        {"sem barra", "sem barra"},              // not an entry
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(m.Msg(c.key), c.expected) << c.key;
}

TEST(TMessages, SetMsgReplacesTheTextAndKeepsTheKeyAsWritten) {
    TMessages m(nullptr);
    m.Messages().Assign(std::vector<AnsiString>{"SAIR|Sair", "CORRIGIR|Corrigir"});
    EXPECT_TRUE(m.SetMsg("sair", "Exit"));
    // An absent key gives false and adds nothing; the comparison below would show a third line if
    // it did.
    EXPECT_FALSE(m.SetMsg("Nada", "x"));
    EXPECT_EQ(m.Messages().ToVector(), (std::vector<AnsiString>{"SAIR|Exit", "CORRIGIR|Corrigir"}));
}

}  // namespace
