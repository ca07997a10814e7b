/*
 * Keeps an owner's list and its components' back pointers in step: construction registers with the
 * owner, destruction unregisters, and a dying owner deletes what its list still holds. Names are
 * checked against the owner's list, so two named siblings cannot differ in case alone.
 */
#include "platform/classes/TComponent.h"

#include <strings.h>
#include <algorithm>
#include <cctype>

#include "platform/classes/ClassesTexts.h"
#include "platform/classes/EComponentError.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool isIdentifier(const AnsiString& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c == '_' || std::isalnum(static_cast<unsigned char>(c));
    });
}

}  // namespace

TComponent::TComponent(TComponent* owner) : m_owner(owner) {
    if (m_owner) m_owner->insertComponent(this);
}

TComponent::~TComponent() {
    // Detach the list first: a component's destructor may look at its owner's components.
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        m_components.pop_back();
        // With the back pointer cleared, the child's destructor skips removeComponent; its entry
        // is already gone from the list.
        last->m_owner = nullptr;
        delete last;
    }
    if (m_owner) m_owner->removeComponent(this);
}

void TComponent::SetName(const AnsiString& name) {
    if (name == m_name) return;
    if (!name.empty() && !isIdentifier(name)) {
        throw EComponentError(FormatText(classes::texts::ComponentBadName, {name}));
    }
    if (m_owner && !name.empty()) {
        TComponent* other = m_owner->FindComponent(name);
        // The lookup ignores case, so renaming Edit1 to EDIT1 finds this very component, which is
        // no conflict.
        if (other && other != this) {
            throw EComponentError(FormatText(classes::texts::ComponentDuplicate, {name}));
        }
    }
    m_name = name;
}

TComponent* TComponent::Components(int index) const {
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it
    // too.
    return m_components.at(static_cast<std::size_t>(index));
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : m_components) {
        if (strcasecmp(c->m_name.c_str(), name.c_str()) == 0) return c;
    }
    return nullptr;
}

void TComponent::SetParentComponent(TComponent*) {}

// An override has to call this one or clear the flag itself, else Loading() stays true.
void TComponent::Loaded() {
    m_loading = false;
}

void TComponent::insertComponent(TComponent* component) {
    m_components.push_back(component);
}

void TComponent::removeComponent(TComponent* component) {
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it != m_components.end()) m_components.erase(it);
}
