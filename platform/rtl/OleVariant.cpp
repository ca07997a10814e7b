/*
 * Holds one value of a few kinds in a single std::variant and hands it back by kind. The
 * constructors choose the alternative, VarType reads the kind from its position, and the As
 * functions return the value when the kind fits. On a mismatch they end in WrongKind, which throws
 * an EVariantError with the held and the asked kind in its text.
 */
#include "platform/rtl/OleVariant.h"

#include "platform/rtl/EVariantError.h"
#include "platform/rtl/RtlTexts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// There is no default case; a value outside the enumerators falls through to "?", so the error
// text can still be built.
const char* KindName(TVarType type) {
    switch (type) {
        case TVarType::varEmpty:
            return "varEmpty";
        case TVarType::varNull:
            return "varNull";
        case TVarType::varInteger:
            return "varInteger";
        case TVarType::varDouble:
            return "varDouble";
        case TVarType::varBoolean:
            return "varBoolean";
        case TVarType::varString:
            return "varString";
        case TVarType::varArray:
            return "varArray";
    }
    return "?";
}

[[noreturn]] void WrongKind(TVarType held, TVarType asked) {
    throw EVariantError(FormatText(rtl::texts::VariantKind, {KindName(held), KindName(asked)}));
}

}  // namespace

OleVariant OleVariant::Null() {
    OleVariant v;
    v.m_value = NullValue{};
    return v;
}

// Widened to 64 bits, so an int and a std::int64_t of the same value have the same kind and
// compare equal.
OleVariant::OleVariant(int value) : m_value(std::int64_t{value}) {}
OleVariant::OleVariant(std::int64_t value) : m_value(value) {}
OleVariant::OleVariant(double value) : m_value(value) {}
OleVariant::OleVariant(bool value) : m_value(value) {}
// A null pointer becomes an empty varString, not varNull: IsNull is false for it and AsString
// returns "".
OleVariant::OleVariant(const char* text) : m_value(AnsiString(text == nullptr ? "" : text)) {}
OleVariant::OleVariant(AnsiString text) : m_value(std::move(text)) {}
OleVariant::OleVariant(Bytes bytes) : m_value(std::move(bytes)) {}

// The alternatives of m_value are in the order of TVarType.
TVarType OleVariant::VarType() const noexcept {
    return static_cast<TVarType>(m_value.index());
}
bool OleVariant::IsEmpty() const noexcept {
    return VarType() == TVarType::varEmpty;
}
bool OleVariant::IsNull() const noexcept {
    return VarType() == TVarType::varNull;
}

std::int64_t OleVariant::AsInteger() const {
    if (const auto* v = std::get_if<std::int64_t>(&m_value)) return *v;
    WrongKind(VarType(), TVarType::varInteger);
}

double OleVariant::AsFloat() const {
    if (const auto* v = std::get_if<double>(&m_value)) return *v;
    // The conversion is exact up to 2^53 in magnitude; larger integers may be rounded to the
    // nearest double.
    if (const auto* v = std::get_if<std::int64_t>(&m_value)) return static_cast<double>(*v);
    WrongKind(VarType(), TVarType::varDouble);
}

bool OleVariant::AsBoolean() const {
    if (const auto* v = std::get_if<bool>(&m_value)) return *v;
    WrongKind(VarType(), TVarType::varBoolean);
}

const AnsiString& OleVariant::AsString() const {
    // The reference points into m_value, so it lasts only until this variant is assigned to or
    // destroyed.
    if (const auto* v = std::get_if<AnsiString>(&m_value)) return *v;
    WrongKind(VarType(), TVarType::varString);
}

const OleVariant::Bytes& OleVariant::AsBytes() const {
    if (const auto* v = std::get_if<Bytes>(&m_value)) return *v;
    WrongKind(VarType(), TVarType::varArray);
}
