#pragma once
// What the layout reader knows of one class: its name, its base class, how to make one, and its
// properties, nested objects and events by name. Names are matched without regard to case; a
// name not found here is looked up in the base class, so a TLabel has every TControl property.
//
// Built through TClassBuilder (TClassRegistry.h); this type-erased form is what the reader uses.
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/classes/TLayoutValue.h"
#include "platform/classes/TReadContext.h"
#include "platform/rtl/AnsiString.h"

class TObject;
class TComponent;

class TClassInfo {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;
    using Setter = std::function<void(TObject& object, const TLayoutValue& value,
                                      const TReadContext& context)>;
    using Getter = std::function<TObject&(TObject& object)>;

    struct Nested {
        std::type_index type;  // the nested object's class, looked up when used
        Getter get;
    };
    struct Event {
        std::type_index signature;  // the std::function type of the event member
        std::function<void*(TObject& object)> address;  // the std::function member itself
    };

    TClassInfo(AnsiString name, std::type_index type, const TClassInfo* parent);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const AnsiString& Name() const noexcept { return m_name; }
    std::type_index Type() const noexcept { return m_type; }
    const TClassInfo* Parent() const noexcept { return m_parent; }
    bool InheritsFrom(const TClassInfo& other) const;

    bool CanCreate() const { return static_cast<bool>(m_factory); }
    // The new component belongs to the owner.
    TComponent* Create(TComponent* owner) const;

    // Looked up here, then in the base classes; nullptr when nowhere.
    const Setter* FindProperty(const AnsiString& name) const;
    const Nested* FindNested(const AnsiString& name) const;
    const Event* FindEvent(const AnsiString& name) const;

    void SetFactory(Factory factory) { m_factory = std::move(factory); }
    void AddProperty(const AnsiString& name, Setter setter);
    void AddNested(const AnsiString& name, Nested nested);
    void AddEvent(const AnsiString& name, Event event);

private:
    struct NoCase {
        bool operator()(const AnsiString& a, const AnsiString& b) const;
    };

    AnsiString m_name;
    std::type_index m_type;
    const TClassInfo* m_parent;
    Factory m_factory;
    std::map<AnsiString, Setter, NoCase> m_properties;
    std::map<AnsiString, Nested, NoCase> m_nested;
    std::map<AnsiString, Event, NoCase> m_events;
};
