#pragma once
// A component has an owner that destroys it. Ownership: the owner holds its components as raw
// pointers and deletes them, last created first, when it is destroyed; a component deleted
// earlier removes itself from its owner's list. A component without owner is owned by whoever
// created it (a std::unique_ptr there).
#include <cstdint>
#include <vector>

#include "platform/classes/TObject.h"
#include "platform/rtl/AnsiString.h"

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const noexcept { return m_owner; }
    const AnsiString& Name() const noexcept { return m_name; }
    // Throws EComponentError for a name that is not an identifier or is taken by a sibling.
    void SetName(const AnsiString& name);
    std::intptr_t Tag() const noexcept { return m_tag; }
    void SetTag(std::intptr_t tag) noexcept { m_tag = tag; }

    int ComponentCount() const noexcept { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const;
    // An owned component by name, without regard to case; nullptr when there is none.
    TComponent* FindComponent(const AnsiString& name) const;

    // Hooks of the layout reader. SetParentComponent places a component read inside another one
    // (a control inside a panel); the default ignores it. Loaded runs once everything of the
    // layout has been read; Loading() is true from the creation by the reader until then, so a
    // component can hold back work that depends on several properties.
    virtual void SetParentComponent(TComponent* parent);
    virtual void Loaded();
    bool Loading() const noexcept { return m_loading; }
    void SetLoading(bool loading) noexcept { m_loading = loading; }

private:
    void insertComponent(TComponent* component);
    void removeComponent(TComponent* component);

    TComponent* m_owner = nullptr;
    AnsiString m_name;
    std::intptr_t m_tag = 0;
    bool m_loading = false;
    std::vector<TComponent*> m_components;
};
