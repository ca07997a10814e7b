/*
 * Keeps one class's property, nested-object and event tables and answers lookups by walking from
 * the class up through its parents. The first match wins, so a derived class's entry hides a base
 * entry of the same name. Parents are held as plain pointers and must outlive their descendants.
 */
#include "platform/classes/TClassInfo.h"

#include <strings.h>

bool TClassInfo::NoCase::operator()(const AnsiString& a, const AnsiString& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

TClassInfo::TClassInfo(AnsiString name, std::type_index type, const TClassInfo* parent)
    : m_name(std::move(name)), m_type(type), m_parent(parent) {}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        // Compares addresses, which works because the registry keeps one object per class name. A
        // class counts as inheriting from itself.
        if (c == &other) return true;
    }
    return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const {
    // Without a factory, as for an abstract class, the result is nullptr.
    return m_factory ? m_factory(owner) : nullptr;
}

const TClassInfo::Setter* TClassInfo::FindProperty(const AnsiString& name) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        auto it = c->m_properties.find(name);
        if (it != c->m_properties.end()) return &it->second;
    }
    return nullptr;
}

const TClassInfo::Nested* TClassInfo::FindNested(const AnsiString& name) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        auto it = c->m_nested.find(name);
        if (it != c->m_nested.end()) return &it->second;
    }
    return nullptr;
}

const TClassInfo::Event* TClassInfo::FindEvent(const AnsiString& name) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        auto it = c->m_events.find(name);
        if (it != c->m_events.end()) return &it->second;
    }
    return nullptr;
}

void TClassInfo::AddProperty(const AnsiString& name, Setter setter) {
    // Replaces an entry of this class only; a parent's entry stays untouched.
    m_properties.insert_or_assign(name, std::move(setter));
}

void TClassInfo::AddNested(const AnsiString& name, Nested nested) {
    m_nested.insert_or_assign(name, std::move(nested));
}

void TClassInfo::AddEvent(const AnsiString& name, Event event) {
    m_events.insert_or_assign(name, std::move(event));
}
