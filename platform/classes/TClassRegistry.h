#pragma once
// The registry of streamable classes: every class that a layout may name, with its properties,
// registered once when its library is loaded. Every library registers its own classes through
// the same calls, the UI library included:
//
//   RegisterEnum<TShapeType>({{"stRectangle", stRectangle}, {"stRoundRect", stRoundRect}});
//   RegisterClass<TShape, TGraphicControl>("TShape")       // TGraphicControl registered before
//       .Property("Shape", &TShape::SetShape)             // enum: by the names registered above
//       .Nested("Brush", &TShape::Brush)                  // "Brush.Color = clWhite"
//       .Nested("Pen", &TShape::Pen);
//   RegisterClass<TMessages, TComponent>("TMessages")
//       .Nested("Messages", &TMessages::Messages);        // TStrings&: "Messages.Strings = (...)"
//   RegisterClass<TBlendedBitBtn, TGraphicControl>("TBlendedBitBtn")
//       .Property("Glyph", &TBlendedBitBtn::SetGlyph)     // const TBitmap&: by resource name
//       .Event("OnClick", &TBlendedBitBtn::OnClick);      // usually inherited from TControl
//
// A setter is a member function taking one value; what the layout must give depends on its
// parameter type:
//   bool                   True or False
//   an integer type        an integer within the type's range
//   AnsiString             a string
//   an enumeration         an identifier of its RegisterEnum table (and an integer when the
//                          table was registered with acceptsIntegers, as TColor is)
//   TSet<E>                a set of identifiers of E's table
//   std::vector<AnsiString>, const TStrings&   a list of strings
//   any other type V       whatever the converter of RegisterValueConverter<V> accepts (the UI
//                          library registers TBitmap and TIcon: a resource name)
// Anything else is a compile-time error. A setter for something unusual can be given as a
// function of (T&, const TLayoutValue&, const TReadContext&).
//
// Classes, enums and converters are keyed by name and by type. Registering a name again replaces
// the earlier entry (a library that is unloaded and loaded again registers anew). Registration
// is not thread-safe: it happens during library initialisation, on one thread.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/classes/TClassInfo.h"
#include "platform/classes/TComponent.h"
#include "platform/classes/TSet.h"
#include "platform/classes/TStringList.h"

namespace classes::detail {

TClassInfo& AddClass(const AnsiString& name, std::type_index type,
                     std::optional<std::type_index> parent);
void AddEnum(std::type_index type, const char* typeName,
             std::vector<std::pair<AnsiString, std::int64_t>> names, bool acceptsIntegers);
using Converter =
    std::function<std::shared_ptr<const void>(const TLayoutValue&, const TReadContext&)>;
void AddConverter(std::type_index type, Converter converter);

bool BoolValue(const TLayoutValue& value, const TReadContext& context);
std::int64_t IntegerValue(const TLayoutValue& value, const TReadContext& context, std::int64_t min,
                          std::int64_t max);
AnsiString StringValue(const TLayoutValue& value, const TReadContext& context);
std::vector<AnsiString> StringListValue(const TLayoutValue& value, const TReadContext& context);
// An identifier of the enumeration's table (or an integer where the table allows it).
std::int64_t EnumValue(std::type_index type, const TLayoutValue& value,
                       const TReadContext& context);
// The bits of a set of identifiers of the enumeration's table.
std::uint32_t SetValue(std::type_index type, const TLayoutValue& value,
                       const TReadContext& context);
std::shared_ptr<const void> ConvertedValue(std::type_index type, const TLayoutValue& value,
                                           const TReadContext& context);

template <class V>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
    using Element = E;
};

// Calls the setter with the layout value converted to the setter's parameter type.
template <class V, class Set>
void Apply(Set&& set, const TLayoutValue& value, const TReadContext& context) {
    using D = std::remove_cvref_t<V>;
    static_assert(!std::is_lvalue_reference_v<V> || std::is_const_v<std::remove_reference_t<V>>,
                  "a setter takes its value by value or by const reference");
    if constexpr (std::is_same_v<D, bool>) {
        set(BoolValue(value, context));
    } else if constexpr (std::is_enum_v<D>) {
        set(static_cast<D>(EnumValue(std::type_index(typeid(D)), value, context)));
    } else if constexpr (std::is_integral_v<D>) {
        constexpr std::int64_t max =
            std::numeric_limits<D>::max() > std::numeric_limits<std::int64_t>::max()
                ? std::numeric_limits<std::int64_t>::max()
                : static_cast<std::int64_t>(std::numeric_limits<D>::max());
        set(static_cast<D>(IntegerValue(value, context, std::numeric_limits<D>::min(), max)));
    } else if constexpr (std::is_same_v<D, AnsiString>) {
        set(StringValue(value, context));
    } else if constexpr (std::is_same_v<D, std::vector<AnsiString>>) {
        set(StringListValue(value, context));
    } else if constexpr (std::is_same_v<D, TStrings>) {
        TStringList list(StringListValue(value, context));
        set(static_cast<const TStrings&>(list));
    } else if constexpr (IsSet<D>::value) {
        set(D::FromInt(
            SetValue(std::type_index(typeid(typename IsSet<D>::Element)), value, context)));
    } else {
        std::shared_ptr<const void> converted =
            ConvertedValue(std::type_index(typeid(D)), value, context);
        set(*static_cast<const D*>(converted.get()));
    }
}

}  // namespace classes::detail

// The registered class of that name (without regard to case), or nullptr.
const TClassInfo* FindClass(const AnsiString& name);
// The registered class of that type, or nullptr.
const TClassInfo* FindClassInfo(std::type_index type);

template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : m_info(info) {}

    template <class C, class V>
    TClassBuilder& Property(const AnsiString& name, void (C::*setter)(V)) {
        return addSetter<C, V>(name, setter);
    }
    template <class C, class V>
    TClassBuilder& Property(const AnsiString& name, void (C::*setter)(V) noexcept) {
        return addSetter<C, V>(name, setter);
    }
    TClassBuilder& Property(const AnsiString& name,
                            std::function<void(T&, const TLayoutValue&, const TReadContext&)> set) {
        m_info.AddProperty(
            name, [set = std::move(set)](TObject& o, const TLayoutValue& v, const TReadContext& c) {
                set(static_cast<T&>(o), v, c);
            });
        return *this;
    }
    // A sub-object whose own properties follow a dot: "Font.Name". Its class must be registered
    // (before the layout is read; the order of registration does not matter).
    template <class C, class N>
    TClassBuilder& Nested(const AnsiString& name, N& (C::*getter)()) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(std::is_base_of_v<TObject, N>);
        m_info.AddNested(name, {std::type_index(typeid(N)), [getter](TObject& o) -> TObject& {
                                    return (static_cast<T&>(o).*getter)();
                                }});
        return *this;
    }
    // An event, bound by handler name to a published method of the form with the same signature.
    template <class C, class Sig>
    TClassBuilder& Event(const AnsiString& name, std::function<Sig> C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        m_info.AddEvent(name,
                        {std::type_index(typeid(std::function<Sig>)),
                         [member](TObject& o) -> void* { return &(static_cast<T&>(o).*member); }});
        return *this;
    }

private:
    template <class C, class V, class M>
    TClassBuilder& addSetter(const AnsiString& name, M setter) {
        static_assert(std::is_base_of_v<C, T>);
        m_info.AddProperty(
            name, [setter](TObject& o, const TLayoutValue& v, const TReadContext& c) {
                T& object = static_cast<T&>(o);
                classes::detail::Apply<V>(
                    [&](auto&& x) { (object.*setter)(std::forward<decltype(x)>(x)); }, v, c);
            });
        return *this;
    }

    TClassInfo& m_info;
};

// Registers T under the name. Base is T's nearest registered base class (void for none); it must
// be registered before T. A component class constructible from its owner gets a factory, so a
// layout may create it.
template <class T, class Base = void>
TClassBuilder<T> RegisterClass(const AnsiString& name) {
    static_assert(std::is_base_of_v<TObject, T>);
    std::optional<std::type_index> parent;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        parent = std::type_index(typeid(Base));
    }
    TClassInfo& info = classes::detail::AddClass(name, std::type_index(typeid(T)), parent);
    if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*> &&
                  !std::is_abstract_v<T>) {
        info.SetFactory([](TComponent* owner) -> TComponent* { return new T(owner); });
    }
    return TClassBuilder<T>(info);
}

// Registers this library's classes that layouts use (TComponent, TPersistent, TStrings,
// TStringList), once. The library does it when it is loaded; a library whose classes derive from
// them calls it before registering its own, since the order in which libraries' static
// initialisers run is the loader's (or, linked into one object, the linker's) and not theirs.
void RegisterPersistentClasses();

// The identifiers of an enumeration's values. With acceptsIntegers a property of the type also
// takes a plain integer (TColor: "Color = 2907084").
template <class E>
void RegisterEnum(std::initializer_list<std::pair<const char*, E>> names,
                  bool acceptsIntegers = false) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<AnsiString, std::int64_t>> table;
    for (const auto& [n, v] : names) table.emplace_back(n, static_cast<std::int64_t>(v));
    classes::detail::AddEnum(std::type_index(typeid(E)), typeid(E).name(), std::move(table),
                             acceptsIntegers);
}

// How a layout value becomes a V for setters taking one (images by resource name, say). The
// converter reports a bad value through context.Fail.
template <class V>
void RegisterValueConverter(
    std::function<std::shared_ptr<V>(const TLayoutValue&, const TReadContext&)> convert) {
    classes::detail::AddConverter(
        std::type_index(typeid(V)),
        [convert = std::move(convert)](const TLayoutValue& v, const TReadContext& c) {
            return std::shared_ptr<const void>(convert(v, c));
        });
}
