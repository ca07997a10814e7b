// The layout text: what each kind of value reads as, and the errors that name the line.
#include <gtest/gtest.h>

#include "platform/classes/EReadError.h"
#include "platform/classes/TLayoutParser.h"

namespace {

// Parses short layout texts held in the tests and checks the object tree that comes back, or the
// EReadError that stops the parse. ValueOf searches one object's properties by name and throws
// when none matches, so a missing property ends the test instead of being compared as an empty
// value. It returns a reference into the parsed tree, so the root has to stay alive while the
// value is in use. The later tests feed broken and very deep texts and look at whether, where and
// with what message parsing fails.
const TLayoutValue& ValueOf(const TLayoutObject& object, const char* property) {
    for (const TLayoutProperty& p : object.properties) {
        if (p.name == property) return p.value;
    }
    throw std::runtime_error(std::string("no property ") + property);
}

TEST(LayoutParser, ReadsTheObjectTreeAndEveryKindOfValue) {
    const TLayoutObject root = TLayoutParser::Parse(R"(// a comment line
object frmOutrasMoedas: TfrmOutrasMoedas
  BorderStyle = bsNone
  Caption = 'Informe a cotação do dia'
  Tag = -3
  Big = $7FFFFFFF
  Text = 'it''s'#231 + // joined across the line
    ' ok'
  Empty = ''
  Font.Style = [fsBold, fsItalic]
  None = []
  OnCreate = FormCreate
  object msgPadrao: TMessages
    Messages.Strings = (
      'ValorCotZero|Valor da cotação deve ser maior que zero.'
      'SAIR|Sair')
  end
  OBJECT lblTexto: TLabel
    Left = 36
  END
end
)");
    EXPECT_EQ(root.name, "frmOutrasMoedas");
    EXPECT_EQ(root.className, "TfrmOutrasMoedas");
    EXPECT_EQ(root.line, 2);
    EXPECT_EQ(ValueOf(root, "BorderStyle").kind, TLayoutValue::Kind::Identifier);
    EXPECT_EQ(ValueOf(root, "BorderStyle").text, "bsNone");
    EXPECT_EQ(ValueOf(root, "Caption").text, "Informe a cota\xE7\xE3o do dia")
        << "UTF-8 becomes 1252";
    EXPECT_EQ(ValueOf(root, "Tag").integer, -3);
    EXPECT_EQ(ValueOf(root, "Big").integer, 0x7FFFFFFF);
    // The doubled quote yields one, #231 is byte E7, and the plus carries the value onto the next
    // line. The value's own line stays 7, where it starts.
    EXPECT_EQ(ValueOf(root, "Text").text, "it's\xE7 ok");
    EXPECT_EQ(ValueOf(root, "Text").line, 7);
    EXPECT_EQ(ValueOf(root, "Empty").kind, TLayoutValue::Kind::String);
    EXPECT_EQ(ValueOf(root, "Empty").text, "");
    EXPECT_EQ(ValueOf(root, "Font.Style").items, (std::vector<AnsiString>{"fsBold", "fsItalic"}));
    // An empty set has no items to show what it is, so its kind is checked too.
    EXPECT_EQ(ValueOf(root, "None").kind, TLayoutValue::Kind::Set);
    EXPECT_TRUE(ValueOf(root, "None").items.empty());
    EXPECT_EQ(ValueOf(root, "OnCreate").text, "FormCreate");
    ASSERT_EQ(root.children.size(), 2u);
    const TLayoutValue& lines = ValueOf(root.children[0], "Messages.Strings");
    ASSERT_EQ(lines.list.size(), 2u) << "strings on separate lines are separate items";
    EXPECT_EQ(lines.list[0].text, "ValorCotZero|Valor da cota\xE7\xE3o deve ser maior que zero.");
    EXPECT_EQ(lines.list[1].line, 16);
    EXPECT_EQ(root.children[1].name, "lblTexto");
    EXPECT_EQ(root.children[1].line, 18);
    EXPECT_EQ(root.children[1].properties[0].line, 19);
}

TEST(LayoutParser, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"object a: T\n  X = 'open\nend", 2, "apóstrofo"},
        {"object a: T\n  X = 'a→b'\nend", 2, "1252"},
        {"object a: T\n  X = #256\nend", 2, "#256"},
        {"object a: T\n  X = 12px\nend", 2, "12px"},
        {"object a: T\n  X = 99999999999999999999\nend", 2, "99999999999999999999"},
        {"object a: T\n  X = 1.5\nend", 2, "1.5"},
        {"object a: T\n  X = [a b]\nend", 2, "\"]\""},
        {"object a: T\n  X 5\nend", 2, "\"=\""},
        {"object a: T\n  X = @\nend", 2, "'@'"},
        {"object a: T\n  X = 1\n", 3, "fim"},
        {"object a T\nend", 1, "\":\""},
        {"thing a: T\nend", 1, "object"},
        {"object a: T\nend\nobject b: T\nend", 3, "object b"},
        {"object a: T\n  X = 'a' +\n\n  Y = 1\nend", 4, "+"},
        {"object a: T\n  X = (\n    'a'\n", 4, "fim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TLayoutParser::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Line(), c.line);
            // Messages hold code page 1252 bytes while the literals here are UTF-8; without the
            // conversion the accented "apóstrofo" would not match.
            const std::string message = AnsiToUtf8(e.Message());
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_NE(message.find("linha " + std::to_string(c.line)), std::string::npos)
                << message;
        }
    }
}

TEST(LayoutParser, NestingIsBoundedSoThatAHostileTextCannotExhaustTheStack) {
    std::string deep;
    // No object is closed, so the text is wrong in any case; what counts is that an exception
    // arrives before recursion uses up the stack.
    for (int i = 0; i < 10000; ++i) deep += "object a: T\n";
    EXPECT_THROW(TLayoutParser::Parse(deep), EReadError);
    std::string lists = "object a: T\n X = ";
    for (int i = 0; i < 10000; ++i) lists += "(";
    EXPECT_THROW(TLayoutParser::Parse(lists), EReadError);
    // The limit is inclusive: exactly MaxDepth nested objects, the root among them, still parse
    // once each has its end.
    std::string fine;
    for (int i = 0; i < TLayoutParser::MaxDepth; ++i) fine += "object a: T\n";
    for (int i = 0; i < TLayoutParser::MaxDepth; ++i) fine += "end\n";
    EXPECT_NO_THROW(TLayoutParser::Parse(fine));
}

}  // namespace
