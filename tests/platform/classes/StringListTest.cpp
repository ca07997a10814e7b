// The string list: its editing calls, its text form and its change notification.
#include <gtest/gtest.h>

#include "platform/classes/EStringListError.h"
#include "platform/classes/TStringList.h"

namespace {

// Edits a string list and counts the calls of its change event next to checking its content. Each
// edit notifies once, unless it changes nothing or falls inside an open update, which saves up a
// single call for its outermost end. The rest covers splitting and joining of text and the index
// limits.
TEST(StringList, EditsKeepOrderAndTellEachChange) {
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    EXPECT_EQ(list.Add("ValorCotZero|Valor"), 0);
    EXPECT_EQ(list.Add("SAIR|Sair"), 1);
    list.Insert(0, "primeira");
    list.SetStrings(2, "SAIR|Fim");
    list.Delete(1);
    // The insertion moves the first two items to 1 and 2, so SetStrings replaces the old "SAIR"
    // item and Delete removes "ValorCotZero".
    EXPECT_EQ(list.ToVector(), (std::vector<AnsiString>{"primeira", "SAIR|Fim"}));
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(list.IndexOf("sair|fim"), 1) << "without regard to case";
    // The whole item has to match; "SAIR" is just the start of "SAIR|Fim".
    EXPECT_EQ(list.IndexOf("SAIR"), -1);
    list.Clear();
    list.Clear();  // nothing left to change
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, AnUpdateSendsOneNotificationAtItsEnd) {
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("a");
    list.Add("b");
    list.EndUpdate();
    EXPECT_EQ(changes, 0) << "the outer update is still open";
    list.EndUpdate();
    EXPECT_EQ(changes, 1);
    list.Assign(std::vector<AnsiString>{"x", "y", "z"});
    EXPECT_EQ(changes, 2) << "an assignment is one change";
}

TEST(StringList, TextJoinsWithLineBreaksAndSplitsAnyOfThem) {
    TStringList list;
    list.SetText("um\r\ndois\nr\xEAs\rquatro\n");
    EXPECT_EQ(list.ToVector(), (std::vector<AnsiString>{"um", "dois", "r\xEAs", "quatro"}));
    // Text ends each item with CR LF, the last one included, and SetText drops that final break,
    // so a round trip adds no empty item.
    EXPECT_EQ(list.Text(), "um\r\ndois\r\nr\xEAs\r\nquatro\r\n");
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
    // Breaks at the start do count: two of them give two empty items, while an empty text gives
    // none.
    list.SetText("\n\nfim");
    EXPECT_EQ(list.ToVector(), (std::vector<AnsiString>{"", "", "fim"}));
}

TEST(StringList, AnIndexOutsideTheListIsAnErrorThatSaysSo) {
    TStringList list({"a", "b"});
    EXPECT_THROW(list.Strings(2), EStringListError);
    EXPECT_THROW(list.Strings(-1), EStringListError);
    EXPECT_THROW(list.Delete(2), EStringListError);
    // With two items, Insert takes 0 to 2, one more than the positions that can be read or
    // deleted.
    EXPECT_THROW(list.Insert(3, "x"), EStringListError);
    list.Insert(2, "c");  // at the end is allowed
    try {
        list.SetStrings(7, "x");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_NE(e.Message().find("7"), std::string::npos) << e.Message();
    }
}

}  // namespace
