/*
 * Stores the registered classes, enumeration tables and converters, and turns parsed layout values
 * into the C++ values that setters take. Registration fills one process-wide Registry through
 * AddClass, AddEnum and AddConverter. Later, the setters built by TClassBuilder call the ...Value
 * functions through Apply, which check the value's kind and range and report a bad one through
 * context.Fail. The code after a Fail call relies on it not returning. Base classes have to be
 * registered before the classes derived from them.
 */
#include "platform/classes/TClassRegistry.h"

#include <strings.h>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "platform/classes/ClassesTexts.h"
#include "platform/classes/TPublished.h"
#include "platform/rtl/SysUtils.h"

namespace classes::detail {

namespace {

struct NoCase {
    bool operator()(const AnsiString& a, const AnsiString& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

// Names are searched in registration order and the first match wins. Several names may share one
// value.
struct EnumTable {
    AnsiString typeName;
    std::vector<std::pair<AnsiString, std::int64_t>> names;
    bool acceptsIntegers = false;
};

// Function-local statics: libraries register from their static initialisers, in whatever order
// the loader runs them, so the registry must exist before its first use.
// Types are hashed, never ordered: on Windows the C++ library orders the type of an unnamed
// namespace by address against every other type by name, which is no ordering at all, and a
// std::map keyed by it loses entries. Equality and hashing agree there.
struct Registry {
    // Owns the class entries; byType only points into them, so an entry has to leave byType before
    // its object goes away.
    std::map<AnsiString, std::unique_ptr<TClassInfo>, NoCase> byName;
    std::unordered_map<std::type_index, TClassInfo*> byType;
    std::unordered_map<std::type_index, EnumTable> enums;
    std::unordered_map<std::type_index, Converter> converters;
};

Registry& registry() {
    static Registry* instance = new Registry;  // never destroyed: used by static destructors too
    return *instance;
}

// The expected kind goes through FormatText without arguments to convert it from UTF-8 to code
// page 1252, the form in which the outer call takes its arguments.
AnsiString wrongKind(const TLayoutValue& value, const TReadContext& context, const char* expected) {
    return FormatText(texts::WrongKind, {context.propertyPath, FormatText(expected),
                                         TLayoutValue::KindName(value.kind)});
}

// Returns a reference into the registry, which stays valid until the entry itself is removed; a
// rehash does not move it.
const EnumTable& enumTable(std::type_index type, const TReadContext& context) {
    auto& enums = registry().enums;
    auto it = enums.find(type);
    if (it == enums.end())
        context.Fail(
            FormatText(texts::NoEnumNames, {context.propertyPath, DemangledName(type.name())}));
    return it->second;
}

std::int64_t lookupIdentifier(const EnumTable& table, const AnsiString& name,
                              const TReadContext& context) {
    for (const auto& [n, v] : table.names) {
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    }
    context.Fail(FormatText(texts::UnknownIdentifier, {context.propertyPath, name}));
}

}  // namespace

// Resolves the parent to a pointer once, here, so later lookups need no registry access. An
// unregistered base throws before anything is changed, and the message names both classes.
TClassInfo& AddClass(const AnsiString& name, std::type_index type,
                     std::optional<std::type_index> parent) {
    Registry& r = registry();
    const TClassInfo* parentInfo = nullptr;
    if (parent) {
        auto it = r.byType.find(*parent);
        if (it == r.byType.end()) {
            throw std::logic_error("RegisterClass(" + name + "): the base class " +
                                   DemangledName(parent->name()) + " is not registered");
        }
        parentInfo = it->second;
    }
    auto existing = r.byName.find(name);
    if (existing != r.byName.end()) {
        // A library loaded again: drop the earlier entry's members but keep the object, which
        // later classes may name as their base.
        TClassInfo* old = existing->second.get();
        // The type key is read from the old object, so this has to come before the destructor
        // call. The new type_index may differ from the old one, and a stale key would otherwise
        // keep leading to this entry.
        r.byType.erase(old->Type());
        old->~TClassInfo();
        // Rebuilding in the same storage keeps the address, so the m_parent pointers of derived
        // classes stay valid. The property, nested and event tables and the factory start empty
        // and are filled again by the caller.
        new (old) TClassInfo(name, type, parentInfo);
        r.byType[type] = old;
        return *old;
    }
    auto info = std::make_unique<TClassInfo>(name, type, parentInfo);
    // Taken before the move below; the object stays at its heap address when the unique_ptr goes
    // into the map.
    TClassInfo& ref = *info;
    r.byName.emplace(name, std::move(info));
    // If a type is registered under a second name, lookup by type gives the latest entry while
    // both names still resolve.
    r.byType[type] = &ref;
    return ref;
}

void AddEnum(std::type_index type, const char* typeName,
             std::vector<std::pair<AnsiString, std::int64_t>> names, bool acceptsIntegers) {
    // Replaces the whole table of the type; names from an earlier registration are not merged in.
    registry().enums.insert_or_assign(
        type, EnumTable{DemangledName(typeName), std::move(names), acceptsIntegers});
}

void AddConverter(std::type_index type, Converter converter) {
    registry().converters.insert_or_assign(type, std::move(converter));
}

// True and False arrive as plain identifiers, matched without regard to case. "TRUE" is accepted,
// "Yes" fails as an unknown identifier, and the integer 1 fails as a wrong kind.
bool BoolValue(const TLayoutValue& value, const TReadContext& context) {
    if (value.kind == TLayoutValue::Kind::Identifier) {
        if (strcasecmp(value.text.c_str(), "True") == 0) return true;
        if (strcasecmp(value.text.c_str(), "False") == 0) return false;
        context.Fail(FormatText(texts::UnknownIdentifier, {context.propertyPath, value.text}));
    }
    context.Fail(wrongKind(value, context, texts::KindBoolean));
}

// Both bounds are inclusive. For an 8-bit unsigned parameter Apply passes 0 and 255, so 255 is
// accepted and 256 fails, which makes the narrowing cast in Apply lossless.
std::int64_t IntegerValue(const TLayoutValue& value, const TReadContext& context, std::int64_t min,
                          std::int64_t max) {
    if (value.kind != TLayoutValue::Kind::Integer)
        context.Fail(wrongKind(value, context, texts::KindInteger));
    if (value.integer < min || value.integer > max) {
        context.Fail(
            FormatText(texts::OutOfRange, {context.propertyPath, std::to_string(value.integer)}));
    }
    return value.integer;
}

AnsiString StringValue(const TLayoutValue& value, const TReadContext& context) {
    if (value.kind != TLayoutValue::Kind::String)
        context.Fail(wrongKind(value, context, texts::KindText));
    return value.text;
}

std::vector<AnsiString> StringListValue(const TLayoutValue& value, const TReadContext& context) {
    if (value.kind != TLayoutValue::Kind::List)
        context.Fail(wrongKind(value, context, texts::KindTextList));
    std::vector<AnsiString> lines;
    lines.reserve(value.list.size());
    for (const TLayoutValue& item : value.list) {
        if (item.kind != TLayoutValue::Kind::String) {
            // The context is const and carries the line of the whole property, so a copy is given
            // the item's own line. An error in the third text of a list then points at that text.
            TReadContext at = context;
            at.line = item.line;
            at.Fail(wrongKind(item, at, texts::KindText));
        }
        lines.push_back(item.text);
    }
    return lines;
}

// The table is fetched first, so an enumeration that was never registered is reported as such
// whatever the value's kind.
std::int64_t EnumValue(std::type_index type, const TLayoutValue& value,
                       const TReadContext& context) {
    const EnumTable& table = enumTable(type, context);
    if (value.kind == TLayoutValue::Kind::Integer && table.acceptsIntegers) {
        // The range spans signed and unsigned 32-bit notation, so both -1 and 4294967295 pass. The
        // result stays 64-bit until Apply casts it to the enumeration.
        return IntegerValue(value, context, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::uint32_t>::max());
    }
    if (value.kind != TLayoutValue::Kind::Identifier) {
        context.Fail(wrongKind(
            value, context,
            table.acceptsIntegers ? texts::KindIdentifierOrInteger : texts::KindIdentifier));
    }
    return lookupIdentifier(table, value.text, context);
}

// Each identifier's value is used as a bit position: elements with values 0 and 2 give 1 | 4 = 5.
// A repeated identifier changes nothing, and an empty set gives 0, though its element type still
// needs a registered table.
std::uint32_t SetValue(std::type_index type, const TLayoutValue& value,
                       const TReadContext& context) {
    if (value.kind != TLayoutValue::Kind::Set)
        context.Fail(wrongKind(value, context, texts::KindSet));
    const EnumTable& table = enumTable(type, context);
    std::uint32_t bits = 0;
    for (const AnsiString& item : value.items) {
        const std::int64_t v = lookupIdentifier(table, item, context);
        // Checked before the shift, since shifting a 32-bit value by a negative count or by 32 or
        // more is undefined.
        if (v < 0 || v >= 32)
            context.Fail(FormatText(texts::OutOfRange, {context.propertyPath, item}));
        bits |= std::uint32_t{1} << v;
    }
    return bits;
}

// The result has lost its type. Apply casts it back to the setter's parameter type, which is sound
// because the converter is looked up under that same type and RegisterValueConverter stores it
// under the type it produces.
std::shared_ptr<const void> ConvertedValue(std::type_index type, const TLayoutValue& value,
                                           const TReadContext& context) {
    auto& converters = registry().converters;
    auto it = converters.find(type);
    if (it == converters.end())
        context.Fail(
            FormatText(texts::NoConverter, {context.propertyPath, DemangledName(type.name())}));
    return it->second(value, context);
}

}  // namespace classes::detail

// The pointer stays valid when the class is registered again, because AddClass rebuilds the entry
// in place.
const TClassInfo* FindClass(const AnsiString& name) {
    auto& byName = classes::detail::registry().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const TClassInfo* FindClassInfo(std::type_index type) {
    auto& byType = classes::detail::registry().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

void RegisterPersistentClasses() {
    // Once per load of the library, however many libraries above it ask first.
    static const bool registered = [] {
        RegisterClass<TComponent>("TComponent").Property("Tag", &TComponent::SetTag);
        // TPersistent, TStrings and TStringList have to follow in this order, since each names the
        // one before it as its base and AddClass throws on a base it does not know.
        RegisterClass<TPersistent>("TPersistent");
        RegisterClass<TStrings, TPersistent>("TStrings")
            .Property("Strings", [](TStrings& s, const TLayoutValue& v, const TReadContext& c) {
                // TStringList needs no entry of its own for "Strings": FindProperty reaches this
                // one through the parent chain.
                s.Assign(classes::detail::StringListValue(v, c));
            });
        RegisterClass<TStringList, TStrings>("TStringList");
        return true;
    }();
    (void)registered;
}

namespace {
// The initialiser exists for its side effect: it registers the classes during static
// initialisation even if no other library asks. If one has already called, the static in
// RegisterPersistentClasses makes this call do nothing.
const bool g_registeredAtLoad = (RegisterPersistentClasses(), true);
}  // namespace
