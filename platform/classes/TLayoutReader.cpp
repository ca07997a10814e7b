/*
 * Builds the components of a parsed layout under an existing root and connects them to the root's
 * published fields and methods. Read checks the root's class, then a Reader works depth first: a
 * component is created, named, placed in its parent, stored in its field and given its properties
 * before its children follow. Loaded runs after the whole tree is done. TReadContext carries the
 * current line and property path along for error messages.
 */
#include "platform/classes/TLayoutReader.h"

#include <strings.h>
#include <vector>

#include "platform/classes/ClassesTexts.h"
#include "platform/classes/EReadError.h"
#include "platform/classes/TClassRegistry.h"
#include "platform/classes/TLayoutParser.h"
#include "platform/rtl/SysUtils.h"

namespace {

namespace texts = classes::texts;

class Reader {
public:
    Reader(TComponent& root, const TPublishedBase& published, HMODULE module)
        : m_root(root), m_published(published) {
        m_context.resourceModule = module;
        m_context.root = &root;
    }

    void read(const TLayoutObject& layout, const TClassInfo& rootClass) {
        m_root.SetLoading(true);
        try {
            setName(m_root, layout.name, layout.line);
            applyProperties(m_root, rootClass, layout);
            for (const TLayoutObject& child : layout.children) readChild(child, m_root);
            // No layout line applies to what happens in Loaded. The calls follow creation order,
            // so an enclosing component comes before those inside it, and the root is last.
            m_context.line = 0;
            for (TComponent* c : m_created) c->Loaded();
            m_root.Loaded();
        } catch (...) {
            // After an error nothing created is deleted here; the loading flags are cleared, also
            // on components whose Loaded has not run.
            for (TComponent* c : m_created) c->SetLoading(false);
            m_root.SetLoading(false);
            throw;
        }
    }

private:
    [[noreturn]] void failAt(const AnsiString& message, int line) {
        m_context.line = line;
        m_context.Fail(message);
    }

    // SetName knows no layout line, so its exception is replaced by one that does.
    void setName(TComponent& component, const AnsiString& name, int line) {
        try {
            component.SetName(name);
        } catch (const Exception& e) {
            failAt(e.Message(), line);
        }
    }

    void readChild(const TLayoutObject& layout, TComponent& enclosing) {
        const TClassInfo* info = FindClass(layout.className);
        if (!info) failAt(FormatText(texts::UnknownClass, {layout.className}), layout.line);
        if (!info->CanCreate())
            failAt(FormatText(texts::CannotCreate, {layout.className}), layout.line);
        // Asked before Create, so a duplicate is refused without first making a component.
        if (m_root.FindComponent(layout.name))
            failAt(FormatText(texts::DuplicateName, {layout.name}), layout.line);
        // The root is passed here at whatever nesting depth; the enclosing component comes in
        // through SetParentComponent. One name therefore has to be unique in the whole layout.
        TComponent* component = info->Create(&m_root);
        component->SetLoading(true);
        // Recorded before naming, so that a bad name still gets the loading flag cleared in read.
        m_created.push_back(component);
        setName(*component, layout.name, layout.line);
        try {
            component->SetParentComponent(&enclosing);
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            failAt(e.Message(), layout.line);
        }
        // A component without a published field is fine. If there is one, a false from assign ends
        // the read.
        if (const TPublishedBase::Field* field = m_published.FindField(layout.name)) {
            if (!field->assign(m_root, component)) {
                failAt(
                    FormatText(texts::FieldClass, {layout.name, field->typeName, layout.className}),
                    layout.line);
            }
        }
        applyProperties(*component, *info, layout);
        for (const TLayoutObject& child : layout.children) readChild(child, *component);
    }

    void applyProperties(TObject& object, const TClassInfo& info, const TLayoutObject& layout) {
        for (const TLayoutProperty& property : layout.properties) {
            m_context.line = property.line;
            // Kept in the context for messages, for example "Label1.Font.Name".
            m_context.propertyPath = layout.name + "." + property.name;
            try {
                apply(object, info, property);
            } catch (const EReadError&) {
                throw;
            } catch (const Exception& e) {
                // A setter's own error (a picture that is not one, say) still names the place.
                m_context.Fail(
                    FormatText(texts::InProperty, {m_context.propertyPath, e.Message()}));
            }
        }
    }

    // Follows the dots to the object that holds the last part. For "Font.Name", FindNested("Font")
    // supplies the nested object and its class, then "Name" is looked up there, first as a
    // property and then as an event.
    void apply(TObject& object, const TClassInfo& info, const TLayoutProperty& property) {
        TObject* target = &object;
        const TClassInfo* targetClass = &info;
        std::size_t start = 0;
        for (;;) {
            const std::size_t dot = property.name.find('.', start);
            if (dot == AnsiString::npos) break;
            const AnsiString part = property.name.substr(start, dot - start);
            const TClassInfo::Nested* nested = targetClass->FindNested(part);
            // A part that is not nested and a nested type without class info end in the same
            // error.
            const TClassInfo* nestedClass = nested ? FindClassInfo(nested->type) : nullptr;
            if (!nestedClass)
                m_context.Fail(FormatText(texts::UnknownProperty, {info.Name(), property.name}));
            target = &nested->get(*target);
            targetClass = nestedClass;
            start = dot + 1;
        }
        const AnsiString last = property.name.substr(start);
        if (const TClassInfo::Setter* setter = targetClass->FindProperty(last)) {
            (*setter)(*target, property.value, m_context);
            return;
        }
        if (const TClassInfo::Event* event = targetClass->FindEvent(last)) {
            // A handler is written as a bare identifier; the same name in quotes is a string and
            // is refused.
            if (property.value.kind != TLayoutValue::Kind::Identifier) {
                m_context.Fail(FormatText(
                    texts::WrongKind, {m_context.propertyPath, FormatText(texts::KindMethodName),
                                       TLayoutValue::KindName(property.value.kind)}));
            }
            const TPublishedBase::Method* method = m_published.FindMethod(property.value.text);
            if (!method)
                m_context.Fail(FormatText(texts::UnknownHandler,
                                          {m_context.propertyPath, property.value.text}));
            // Must precede assign, which receives just the event's address: the signatures are
            // compared here.
            if (method->signature != event->signature) {
                m_context.Fail(
                    FormatText(texts::HandlerKind, {m_context.propertyPath, property.value.text}));
            }
            method->assign(m_root, event->address(*target));
            return;
        }
        m_context.Fail(FormatText(texts::UnknownProperty, {info.Name(), property.name}));
    }

    TComponent& m_root;
    const TPublishedBase& m_published;
    TReadContext m_context;
    std::vector<TComponent*> m_created;
};

}  // namespace

void TLayoutReader::Read(TComponent& root, const TClassInfo& rootClass, const AnsiString& className,
                         const TPublishedBase& published, std::string_view utf8Layout,
                         HMODULE resourceModule) {
    // Parsing finishes before the root is touched, so a syntax error leaves it unchanged.
    Read(root, rootClass, className, published, TLayoutParser::Parse(utf8Layout), resourceModule);
}

void TLayoutReader::Read(TComponent& root, const TClassInfo& rootClass, const AnsiString& className,
                         const TPublishedBase& published, const TLayoutObject& layout,
                         HMODULE resourceModule) {
    // Compared without regard to case, and before a Reader exists, so a layout for another class
    // changes nothing in the root.
    if (strcasecmp(layout.className.c_str(), className.c_str()) != 0) {
        throw EReadError(FormatText(texts::RootClass, {layout.className, className}) +
                             FormatText(texts::AtLine, {std::to_string(layout.line)}),
                         layout.line);
    }
    Reader reader(root, published, resourceModule);
    reader.read(layout, rootClass);
}
