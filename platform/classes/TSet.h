/*
 * Holds the set as a 32-bit mask in which value v owns bit v, so every operation is plain bit
 * arithmetic. The operators << and >> change this set and return it for chaining, while +, * and -
 * build a new one.
 */
#pragma once
// A set of the values of a small enumeration (at most 32 values, from 0), one bit each:
// `Shift.Contains(ssShift)`, `Style << fsBold`.
#include <cstdint>
#include <initializer_list>

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values) m_bits |= bit(v);
    }

    constexpr bool Contains(E value) const { return (m_bits & bit(value)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr TSet& operator<<(E value) {
        m_bits |= bit(value);
        return *this;
    }
    constexpr TSet& operator>>(E value) {
        m_bits &= ~bit(value);
        return *this;
    }
    constexpr TSet operator+(TSet other) const { return fromBits(m_bits | other.m_bits); }
    constexpr TSet operator*(TSet other) const { return fromBits(m_bits & other.m_bits); }
    // Example: {0, 2} minus {2} is 5 & ~4 = 1, which is {0}.
    constexpr TSet operator-(TSet other) const { return fromBits(m_bits & ~other.m_bits); }
    constexpr bool operator==(const TSet&) const = default;

    constexpr std::uint32_t ToInt() const { return m_bits; }
    // Bits are taken unchecked; those matching no enumerator still count in Empty and ==.
    static constexpr TSet FromInt(std::uint32_t bits) { return fromBits(bits); }

private:
    // The value must be 0 to 31, since a larger shift is undefined.
    static constexpr std::uint32_t bit(E value) {
        return std::uint32_t{1} << static_cast<unsigned>(value);
    }
    static constexpr TSet fromBits(std::uint32_t bits) {
        TSet s;
        s.m_bits = bits;
        return s;
    }
    std::uint32_t m_bits = 0;
};
