#pragma once
// A value of one of a few kinds, the way host and module pass values to each other. The data
// packet of a dataset travels as a byte array.
#include <cstdint>
#include <variant>
#include <vector>

#include "platform/rtl/AnsiString.h"

enum class TVarType : std::uint8_t {
    varEmpty,
    varNull,
    varInteger,
    varDouble,
    varBoolean,
    varString,
    varArray
};

class OleVariant {
public:
    using Bytes = std::vector<std::uint8_t>;

    OleVariant() = default;  // empty
    static OleVariant Null();
    OleVariant(int value);
    OleVariant(std::int64_t value);
    OleVariant(double value);
    OleVariant(bool value);
    OleVariant(const char* text);  // without it a literal would pick the bool overload
    OleVariant(AnsiString text);
    OleVariant(Bytes bytes);

    TVarType VarType() const noexcept;
    bool IsEmpty() const noexcept;
    bool IsNull() const noexcept;

    // Each throws EVariantError, naming both kinds, when the variant holds something else
    // (an integer reads as a float; nothing else converts).
    std::int64_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    const AnsiString& AsString() const;
    const Bytes& AsBytes() const;

    bool operator==(const OleVariant& other) const = default;

private:
    struct NullValue {
        bool operator==(const NullValue&) const = default;
    };
    std::variant<std::monostate, NullValue, std::int64_t, double, bool, AnsiString, Bytes> m_value;
};
