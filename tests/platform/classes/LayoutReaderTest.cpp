// The layout reader over a registry of small component classes made for the test: values of
// every kind reach their setters, inheritance and nesting, placement, published fields and
// handlers, and the errors that name the class, property, handler or field and the line.
#include <gtest/gtest.h>

#include "platform/classes/EReadError.h"
#include "platform/classes/TClassRegistry.h"
#include "platform/classes/TLayoutReader.h"
#include "platform/classes/TPublished.h"

namespace {

// Reads layout texts into small component classes and checks the state they end up in, or the
// error raised. The classes are entered in the registry once, during static initialization; Read
// then adds the table of TRoot's fields and handlers and hands both to TLayoutReader. A value
// travels from the text through a converter for its type to a setter, and the test inspects the
// public member that the setter wrote. Objects are found again through TRoot's pointers, which the
// reader fills by name.
enum TMood { mdCalm, mdAngry };
enum TFlag { flA, flB, flC };
// The fixed underlying type makes each int a legal value; without it, TShade(255) would lie
// outside the range of an enumeration that has no enumerators.
enum TShade : int {};  // a colour-like enumeration that also takes integers

// Stands for a property type that the reader can only fill through a converter registered for it,
// as done below.
struct TPicture {
    AnsiString resource;
};

// A persistent object that is not a component: it is filled in place through its owner, as in
// Inner.Size, and naming it as the class of an object in the text is an error.
class TInner : public TPersistent {
public:
    void SetSize(int size) { size_ = size; }
    int size_ = 0;
};

class TBox : public TComponent {
public:
    using TComponent::TComponent;
    void SetWidth(int width) { width_ = width; }
    void SetShown(bool shown) { shown_ = shown; }
    void SetText(const AnsiString& text) { text_ = text; }
    void SetMood(TMood mood) { mood_ = mood; }
    void SetFlags(TSet<TFlag> flags) { flags_ = flags; }
    void SetShade(TShade shade) { shade_ = shade; }
    // The parameter type sets the accepted range: -128 is read and 128 is refused, although both
    // fit the parser's integer.
    void SetSmall(std::int8_t small) { small_ = small; }
    void SetPicture(const TPicture& picture) { picture_ = picture.resource; }
    // Returned by reference, so that a nested property changes the box's own member and not a
    // copy.
    TInner& Inner() { return inner_; }
    TStrings& Lines() { return lines_; }
    void SetParentComponent(TComponent* parent) override { parent_ = parent; }
    // Keeps the width as it stands when loading ends. The copy starts at -1, so a test can tell a
    // call that never came (-1) from one made before the properties were set (0).
    void Loaded() override {
        TComponent::Loaded();
        loadedWidth_ = width_;
    }

    int width_ = 0, loadedWidth_ = -1, small_ = 0;
    bool shown_ = false;
    AnsiString text_, picture_;
    TMood mood_ = mdCalm;
    TSet<TFlag> flags_;
    TShade shade_{};
    TInner inner_;
    TStringList lines_;
    TComponent* parent_ = nullptr;
    TNotifyEvent OnPoke;
    // Differs in signature from TNotifyEvent, so the tests can try to bind a handler of the wrong
    // shape in either direction.
    std::function<void(TObject*, int&)> OnCount;
};

// Inherits every property of TBox.
class TFancyBox : public TBox {
public:
    using TBox::TBox;
    void SetGlow(int glow) { glow_ = glow; }
    int glow_ = 0;
};

// The object that the text is read into. Its pointers are set by the reader when an object of the
// same name appears, and they do not own: the boxes belong to the root as their Owner.
class TRoot : public TComponent {
public:
    using TComponent::TComponent;
    TBox* boxA = nullptr;
    TFancyBox* boxB = nullptr;
    // Declared narrower than the TBox that a test puts under this name; a base class object must
    // not be stored here.
    TFancyBox* wrongField = nullptr;
    std::vector<std::string> calls;
    void Poke(TObject* sender) {
        // The cast holds because the senders in these tests are boxes, which are components.
        calls.push_back("poke " + static_cast<TComponent*>(sender)->Name());
    }
    void Count(TObject*, int& n) { n += 1; }
    // Takes char& where OnCount passes int&, so binding it has to fail on the signature even
    // though the name is known.
    void Other(TObject*, char&) {}
};

// The lambda runs while this file's globals are initialized, so the classes are known before a
// test body starts. Its result is tested once, which also keeps the variable in use.
const bool registered = [] {
    RegisterEnum<TMood>({{"mdCalm", mdCalm}, {"mdAngry", mdAngry}});
    RegisterEnum<TFlag>({{"flA", flA}, {"flB", flB}, {"flC", flC}});
    // TMood is registered without the closing true, and there an integer such as Mood = 1 is an
    // error.
    RegisterEnum<TShade>({{"shRed", TShade(255)}}, true);
    RegisterValueConverter<TPicture>([](const TLayoutValue& v, const TReadContext& c) {
        // Fail has to leave by an exception, since the next line would otherwise use the text of a
        // value that is not a string. Picture = 5 takes this way.
        if (v.kind != TLayoutValue::Kind::String) c.Fail("picture by name");
        return std::make_shared<TPicture>(TPicture{v.text});
    });
    RegisterClass<TInner, TPersistent>("TInner").Property("Size", &TInner::SetSize);
    RegisterClass<TRoot, TComponent>("TRoot");
    RegisterClass<TBox, TComponent>("TBox")
        .Property("Width", &TBox::SetWidth)
        .Property("Shown", &TBox::SetShown)
        .Property("Text", &TBox::SetText)
        .Property("Mood", &TBox::SetMood)
        .Property("Flags", &TBox::SetFlags)
        .Property("Shade", &TBox::SetShade)
        .Property("Small", &TBox::SetSmall)
        .Property("Picture", &TBox::SetPicture)
        .Nested("Inner", &TBox::Inner)
        .Nested("Lines", &TBox::Lines)
        .Event("OnPoke", &TBox::OnPoke)
        .Event("OnCount", &TBox::OnCount);
    // Only Glow is listed; Width, Mood and OnPoke reach a TFancyBox through TBox, given here as
    // its base.
    RegisterClass<TFancyBox, TBox>("TFancyBox").Property("Glow", &TFancyBox::SetGlow);
    return true;
}();

void Read(TRoot& root, const char* text) {
    // Built on the first call and then shared by later reads. It holds member pointers, not
    // objects, so one table serves each new TRoot.
    static TPublished<TRoot>* published = [] {
        auto* p = new TPublished<TRoot>;
        p->Field("boxA", &TRoot::boxA)
            .Field("boxB", &TRoot::boxB)
            .Field("wrongField", &TRoot::wrongField)
            .Method("Poke", &TRoot::Poke)
            .Method("Count", &TRoot::Count)
            .Method("Other", &TRoot::Other);
        return p;
    }();
    // The class record is dereferenced without a check, which relies on the registration above
    // having run.
    TLayoutReader::Read(root, *FindClass("TRoot"), "TRoot", *published, text, nullptr);
}

TEST(LayoutReader, SetsEveryKindOfValueThroughInheritanceAndNesting) {
    ASSERT_TRUE(registered);
    TRoot root(nullptr);
    // The second handler is written "poke" in lower case, and both items of Lines.Strings stand on
    // one line; neither may change the result.
    Read(root, R"(object root: TRoot
  Tag = 7
  object boxA: TBox
    Width = 40
    Shown = True
    Text = 'caf'#233
    Mood = mdAngry
    Flags = [flA, flC]
    Shade = shRed
    Small = -128
    Picture = 'GLYPHENTER'
    Inner.Size = 9
    Lines.Strings = ('um' 'dois')
    OnPoke = Poke
    OnCount = Count
    object boxB: TFancyBox
      Width = 5
      Glow = 3
      Mood = mdCalm
      OnPoke = poke
    end
  end
end)");
    EXPECT_EQ(root.Name(), "root");
    // TRoot registers no properties of its own, so Tag has to come from TComponent.
    EXPECT_EQ(root.Tag(), 7);
    ASSERT_NE(root.boxA, nullptr);
    TBox& a = *root.boxA;
    EXPECT_EQ(a.Owner(), &root);
    EXPECT_EQ(a.parent_, &root);
    EXPECT_EQ(a.width_, 40);
    EXPECT_EQ(a.loadedWidth_, 40) << "Loaded runs after the properties";
    EXPECT_FALSE(a.Loading());
    EXPECT_TRUE(a.shown_);
    EXPECT_EQ(a.text_, "caf\xE9");
    EXPECT_EQ(a.mood_, mdAngry);
    EXPECT_EQ(a.flags_, (TSet<TFlag>{flA, flC}));
    EXPECT_EQ(a.shade_, TShade(255));
    EXPECT_EQ(a.small_, -128);
    EXPECT_EQ(a.picture_, "GLYPHENTER");
    EXPECT_EQ(a.inner_.size_, 9);
    EXPECT_EQ(a.lines_.ToVector(), (std::vector<AnsiString>{"um", "dois"}));
    ASSERT_NE(root.boxB, nullptr);
    // Owner and parent are separate: boxB is written inside boxA, which makes boxA its parent,
    // while its lifetime still hangs on the root.
    EXPECT_EQ(root.boxB->Owner(), &root) << "the root owns nested objects too";
    EXPECT_EQ(root.boxB->parent_, root.boxA) << "placed in the enclosing object";
    EXPECT_EQ(root.boxB->width_, 5) << "a base class's property";
    EXPECT_EQ(root.boxB->glow_, 3);

    // The handlers were bound to the root, so events raised on two different boxes add to the same
    // list, told apart by the sender.
    a.OnPoke(&a);
    root.boxB->OnPoke(root.boxB);
    // Count adds 1 through the reference, so 2 shows that the event passes the caller's own
    // variable and not a copy.
    int n = 1;
    a.OnCount(&a, n);
    EXPECT_EQ(root.calls, (std::vector<std::string>{"poke boxA", "poke boxB"}));
    EXPECT_EQ(n, 2);
}

TEST(LayoutReader, ErrorsNameTheThingAndItsLine) {
    struct Case {
        const char* name;
        const char* body;  // the lines after "object root: TRoot", from line 2
        int line;
        std::vector<const char*> says;
    };
    const Case cases[] = {
        {"unknown class", "  object x: TNothing\n  end\n", 2, {"TNothing"}},
        {"class without factory", "  object x: TInner\n  end\n", 2, {"TInner"}},
        {"unknown property",
         "  object boxA: TBox\n    Width = 1\n    Colour = 2\n  end\n",
         4,
         {"TBox.Colour"}},
        {"unknown nested object",
         "  object boxA: TBox\n    Outer.Size = 2\n  end\n",
         3,
         {"Outer.Size"}},
        {"unknown nested property",
         "  object boxA: TBox\n    Inner.Weight = 2\n  end\n",
         3,
         {"Inner.Weight"}},
        {"wrong kind",
         "  object boxA: TBox\n    Width = 'wide'\n  end\n",
         3,
         {"boxA.Width", "inteiro", "texto"}},
        {"out of range", "  object boxA: TBox\n    Small = 128\n  end\n", 3, {"boxA.Small", "128"}},
        {"not a boolean", "  object boxA: TBox\n    Shown = Yes\n  end\n", 3, {"Yes"}},
        {"unknown identifier", "  object boxA: TBox\n    Mood = mdSad\n  end\n", 3, {"mdSad"}},
        {"integer for a plain enum",
         "  object boxA: TBox\n    Mood = 1\n  end\n",
         3,
         {"boxA.Mood"}},
        {"unknown set member", "  object boxA: TBox\n    Flags = [flA, flZ]\n  end\n", 3, {"flZ"}},
        {"string item in a list",
         "  object boxA: TBox\n    Lines.Strings = (\n      'a'\n      5)\n  end\n",
         5,
         {"texto"}},
        {"converter refuses",
         "  object boxA: TBox\n    Picture = 5\n  end\n",
         3,
         {"picture by name"}},
        {"unknown handler",
         "  object boxA: TBox\n    OnPoke = Prod\n  end\n",
         3,
         {"Prod", "boxA.OnPoke"}},
        {"handler of another kind",
         "  object boxA: TBox\n    OnPoke = Count\n  end\n",
         3,
         {"Count", "OnPoke"}},
        {"handler signature", "  object boxA: TBox\n    OnCount = Other\n  end\n", 3, {"Other"}},
        {"field of another class", "  object wrongField: TBox\n  end\n", 2, {"wrongField", "TBox"}},
        {"duplicate name", "  object boxA: TBox\n  end\n  object boxA: TBox\n  end\n", 4, {"boxA"}},
        {"bad name", "  object _1x: TBox\n  end\n  object 9: TBox\n  end\n", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, because names already read into an earlier one would raise the
        // duplicate name error instead of the one wanted.
        TRoot root(nullptr);
        const std::string text = std::string("object root: TRoot\n") + c.body + "end\n";
        try {
            Read(root, text.c_str());
            ADD_FAILURE() << "read without error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Line(), c.line) << e.Message();
            for (const char* part : c.says)
                EXPECT_NE(e.Message().find(part), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("linha " + std::to_string(c.line)), std::string::npos)
                << e.Message();
        }
    }
}

// The class in the text is compared with the one asked for, and the message gives both names, so
// that a layout paired with the wrong class can be recognized.
TEST(LayoutReader, TheRootMustBeTheClassItIsReadInto) {
    TRoot root(nullptr);
    try {
        Read(root, "object root: TOtherForm\nend\n");
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Line(), 1);
        EXPECT_NE(e.Message().find("TOtherForm"), std::string::npos);
        EXPECT_NE(e.Message().find("TRoot"), std::string::npos);
    }
}

TEST(LayoutReader, ClassNamesComeFromTheTypeWithoutNamespaces) {
    TBox box(nullptr);
    EXPECT_EQ(box.ClassName(), "TBox");
    TFancyBox fancy(nullptr);
    // The call goes through the base type, so the name has to come from the object's dynamic type.
    TComponent& asBase = fancy;
    EXPECT_EQ(asBase.ClassName(), "TFancyBox");
    // Comparing pointers also shows that a class has a single record, whether it is looked up by
    // name or by type.
    EXPECT_EQ(FindClass("tfancybox"), FindClassInfo(typeid(TFancyBox)))
        << "names without regard to case";
    EXPECT_TRUE(FindClass("TFancyBox")->InheritsFrom(*FindClass("TBox")));
}

}  // namespace
