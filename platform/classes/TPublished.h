#pragma once
// The published members of a form class: the fields that receive the components the layout
// creates, and the methods that the layout's events name. A form class declares them in a static
// member that the form's creation calls:
//
//   class TfrmX : public TForm {
//   public:
//       using TForm::TForm;
//       static void Publish(TPublished<TfrmX>& p) {
//           p.Field("lblTexto", &TfrmX::lblTexto)        // TLabel* lblTexto = nullptr;
//            .Method("FormCreate", &TfrmX::FormCreate)   // void FormCreate(TObject* Sender);
//            .Method("FormKeyDown", &TfrmX::FormKeyDown); // void (TObject*, WORD&, TShiftState)
//       }
//       ...
//   };
//
// A field is set to the component of the same name once it is created; a component of another
// class than the field's is an error. A method is bound to an event when its signature is the
// event's (TNotifyEvent, TKeyEvent, TKeyPressEvent, or any other std::function event).
// Names are matched without regard to case.
#include <functional>
#include <map>
#include <type_traits>
#include <typeindex>

#include "platform/classes/TComponent.h"
#include "platform/rtl/AnsiString.h"

class TPublishedBase {
public:
    struct Field {
        // False when the component is not of the field's class.
        std::function<bool(TObject& root, TComponent* component)> assign;
        AnsiString typeName;  // the field's class, for messages
    };
    struct Method {
        std::type_index signature;  // std::function type that the method fits
        // `event` points at a std::function of that type.
        std::function<void(TObject& root, void* event)> assign;
    };

    TPublishedBase() = default;
    TPublishedBase(const TPublishedBase&) = delete;
    TPublishedBase& operator=(const TPublishedBase&) = delete;
    virtual ~TPublishedBase() = default;

    const Field* FindField(const AnsiString& name) const;
    const Method* FindMethod(const AnsiString& name) const;

    // The class name the layout's root must carry and the layout resource is named after; empty:
    // the form's own ClassName().
    const AnsiString& ClassName() const noexcept { return m_className; }

protected:
    void addField(const AnsiString& name, Field field);
    void addMethod(const AnsiString& name, Method method);
    void setClassName(const AnsiString& name) { m_className = name; }

private:
    struct NoCase {
        bool operator()(const AnsiString& a, const AnsiString& b) const;
    };
    std::map<AnsiString, Field, NoCase> m_fields;
    std::map<AnsiString, Method, NoCase> m_methods;
    AnsiString m_className;
};

template <class F>
class TPublished : public TPublishedBase {
public:
    template <class C, class B>
    TPublished& Field(const AnsiString& name, C* B::*member) {
        static_assert(std::is_base_of_v<B, F>);
        static_assert(std::is_base_of_v<TComponent, C>);
        addField(name, {[member](TObject& root, TComponent* component) {
                            C* typed = dynamic_cast<C*>(component);
                            if (!typed) return false;
                            static_cast<F&>(root).*member = typed;
                            return true;
                        },
                        typeName<C>()});
        return *this;
    }

    template <class B, class... Args>
    TPublished& Method(const AnsiString& name, void (B::*method)(Args...)) {
        static_assert(std::is_base_of_v<B, F>);
        using Event = std::function<void(Args...)>;
        addMethod(name, {std::type_index(typeid(Event)), [method](TObject& root, void* event) {
                             F* form = &static_cast<F&>(root);
                             *static_cast<Event*>(event) = [form, method](Args... args) {
                                 (form->*method)(std::forward<Args>(args)...);
                             };
                         }});
        return *this;
    }

    // Only when the class's C++ name differs from the name in its layout.
    TPublished& ClassName(const AnsiString& name) {
        setClassName(name);
        return *this;
    }

private:
    template <class C>
    static AnsiString typeName();
};

namespace classes::detail {
AnsiString DemangledName(const char* mangled);
}

template <class F>
template <class C>
AnsiString TPublished<F>::typeName() {
    return classes::detail::DemangledName(typeid(C).name());
}
