// Reading the pair adjustments of a GPOS table. Every read is checked against the table's end:
// a font file is outside input, and a broken table must cost its kerning only.
#include "platform/vcl/cairo/GlyphKerning.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <set>

namespace {

// Holds a reference to the table, not a copy, so it must not outlive the vector. Offsets count
// from the table's start, and an empty result passes a failed read up to the caller.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& table) : m_table(table) {}

    // The big-endian 16-bit word at the offset; nothing past the table's end.
    std::optional<unsigned> U16(std::size_t at) const {
        // The last word that can be read starts two bytes before the end: in a table of 10 bytes,
        // offset 8 is read and 9 is refused.
        if (at + 2 > m_table.size()) return std::nullopt;
        return unsigned(m_table[at]) << 8 | m_table[at + 1];
    }
    std::optional<std::uint32_t> U32(std::size_t at) const {
        const auto high = U16(at), low = U16(at + 2);
        if (!high || !low) return std::nullopt;
        return std::uint32_t(*high) << 16 | *low;
    }
    std::optional<int> S16(std::size_t at) const {
        const auto word = U16(at);
        if (!word) return std::nullopt;
        // The narrowing to 16 bits brings the sign back: 0xFFEC is -20, where the plain word would
        // be 65516.
        return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(*word)));
    }

private:
    const std::vector<std::uint8_t>& m_table;
};

// The glyph's index in a coverage table, if it is covered.
std::optional<unsigned> coverageIndex(const Reader& r, std::size_t coverage, unsigned glyph) {
    // Format 1 lists the glyphs, and the position in the list is the index. Format 2 holds ranges
    // of three words, the last being the index of the range's first glyph: in a range 10 to 14
    // starting at 3, glyph 12 has index 5.
    const auto format = r.U16(coverage), count = r.U16(coverage + 2);
    if (!format || !count) return std::nullopt;
    for (unsigned i = 0; i < *count; ++i) {
        if (*format == 1) {
            const auto covered = r.U16(coverage + 4 + 2 * i);
            if (!covered) return std::nullopt;
            if (*covered == glyph) return i;
        } else if (*format == 2) {
            const std::size_t range = coverage + 4 + 6 * i;
            const auto first = r.U16(range), last = r.U16(range + 2), start = r.U16(range + 4);
            if (!first || !last || !start) return std::nullopt;
            if (glyph >= *first && glyph <= *last) return *start + (glyph - *first);
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The glyph's class in a class definition table (0 for a glyph it does not name).
unsigned glyphClass(const Reader& r, std::size_t classDef, unsigned glyph) {
    const auto format = r.U16(classDef);
    // A format that could not be read equals neither number and ends in class 0.
    if (format == 1u) {
        const auto first = r.U16(classDef + 2), count = r.U16(classDef + 4);
        // The test against the first glyph comes before the subtraction, which is unsigned and
        // would wrap round for a smaller glyph.
        if (!first || !count || glyph < *first || glyph - *first >= *count) return 0;
        return r.U16(classDef + 6 + 2 * (glyph - *first)).value_or(0);
    }
    if (format == 2u) {
        const auto count = r.U16(classDef + 2);
        for (unsigned i = 0; count && i < *count; ++i) {
            const std::size_t range = classDef + 4 + 6 * i;
            const auto first = r.U16(range), last = r.U16(range + 2), value = r.U16(range + 4);
            if (!first || !last || !value) return 0;
            if (glyph >= *first && glyph <= *last) return *value;
        }
    }
    return 0;
}

// A value record's size, and where its advance lies in it (nothing when it holds none).
std::size_t valueSize(unsigned format) {
    // Each of the low eight bits stands for one field of two bytes: format 0x5 takes 4 bytes,
    // format 0 none.
    return 2 * std::popcount(format & 0xFF);
}
std::optional<std::size_t> advanceOffset(unsigned format) {
    // Bit 0x4 is the horizontal advance. Only the fields of bits 0x1 and 0x2 lie before it, so
    // format 0x5 has it at offset 2 and format 0x4 at 0.
    if (!(format & 0x4)) return std::nullopt;
    return 2 * std::popcount(format & 0x3);
}

// The pair's adjustment by one subtable: nothing when the subtable does not hold the pair, so
// that the lookup's next subtable is asked.
std::optional<int> pairAdjustment(const Reader& r, std::size_t table, unsigned left,
                                  unsigned right) {
    // Both formats begin with these four words, and the coverage speaks for the left glyph only.
    const auto format = r.U16(table), coverage = r.U16(table + 2);
    const auto format1 = r.U16(table + 4), format2 = r.U16(table + 6);
    if (!format || !coverage || !format1 || !format2) return std::nullopt;
    const auto index = coverageIndex(r, table + *coverage, left);
    if (!index) return std::nullopt;
    const std::optional<std::size_t> advance = advanceOffset(*format1);
    // The second glyph's value is never applied, but its size counts in the step from one record
    // to the next.
    const std::size_t pairSize = valueSize(*format1) + valueSize(*format2);
    if (*format == 1) {
        const auto sets = r.U16(table + 8);
        // There is one pair set for each covered glyph, in the order of the coverage indexes.
        if (!sets || *index >= *sets) return std::nullopt;
        const auto setOffset = r.U16(table + 10 + 2 * *index);
        if (!setOffset) return std::nullopt;
        const std::size_t set = table + *setOffset;
        const auto count = r.U16(set);
        // The second glyphs are in order: a binary search.
        unsigned low = 0, high = count.value_or(0);
        // Looks in low up to but not including high. A record is the second glyph and both values:
        // with a pairSize of 2 it takes 4 bytes, and record 3 starts 14 bytes into the set. An
        // unreadable count makes the range empty.
        while (low < high) {
            const unsigned middle = (low + high) / 2;
            const std::size_t record = set + 2 + middle * (2 + pairSize);
            const auto second = r.U16(record);
            if (!second) return std::nullopt;
            if (*second == right) {
                // The pair is held here without an advance: 0, unlike nothing, keeps later
                // subtables from being asked.
                if (!advance) return 0;
                return r.S16(record + 2 + *advance);
            }
            if (*second < right)
                low = middle + 1;
            else
                high = middle;
        }
        return std::nullopt;
    }
    if (*format == 2) {
        const auto classDef1 = r.U16(table + 8), classDef2 = r.U16(table + 10);
        const auto class1Count = r.U16(table + 12), class2Count = r.U16(table + 14);
        if (!classDef1 || !classDef2 || !class1Count || !class2Count) return std::nullopt;
        const unsigned class1 = glyphClass(r, table + *classDef1, left);
        const unsigned class2 = glyphClass(r, table + *classDef2, right);
        // Class 0 is a class like the others, so a covered left glyph usually gets an answer here
        // for every right glyph, often 0, and the search ends with this subtable.
        if (class1 >= *class1Count || class2 >= *class2Count) return std::nullopt;
        if (!advance) return 0;
        // The values form a grid with a row for each left class: with 4 right classes and a
        // pairSize of 2, classes 2 and 1 give cell 9, which lies 18 bytes into the grid.
        const std::size_t record = table + 16 + (class1 * *class2Count + class2) * pairSize;
        return r.S16(record + *advance);
    }
    return std::nullopt;
}

}  // namespace

GlyphKerning::GlyphKerning(std::vector<std::uint8_t> gpos) : m_table(std::move(gpos)) {
    const Reader r(m_table);
    // Offsets of the feature list and the lookup list. A table too short for them leaves no pair
    // tables, and every adjustment is then 0.
    const auto features = r.U16(6), lookups = r.U16(8);
    if (!features || !lookups) return;
    // The lookups of every 'kern' feature, whatever its script: the texts are Latin.
    std::set<unsigned> kerning;
    // The set takes a lookup shared by several features once, or its kerning would be added
    // repeatedly, and it yields the numbers in the order of the lookup list.
    const auto featureCount = r.U16(*features);
    for (unsigned i = 0; featureCount && i < *featureCount; ++i) {
        const std::size_t record = *features + 2 + 6 * i;
        const auto tag = r.U32(record), offset = r.U16(record + 4);
        if (!tag || !offset || *tag != 0x6B65726E) continue;  // 'kern'
        const std::size_t feature = *features + *offset;
        const auto count = r.U16(feature + 2);
        for (unsigned k = 0; count && k < *count; ++k)
            if (const auto lookup = r.U16(feature + 4 + 2 * k)) kerning.insert(*lookup);
    }
    const auto lookupCount = r.U16(*lookups);
    for (const unsigned number : kerning) {
        if (!lookupCount || number >= *lookupCount) continue;
        const auto offset = r.U16(*lookups + 2 + 2 * number);
        if (!offset) continue;
        const std::size_t lookup = *lookups + *offset;
        const auto type = r.U16(lookup), subtables = r.U16(lookup + 4);
        if (!type || !subtables) continue;
        std::vector<std::size_t> pairs;
        for (unsigned s = 0; s < *subtables; ++s) {
            const auto subOffset = r.U16(lookup + 6 + 2 * s);
            if (!subOffset) break;
            std::size_t subtable = lookup + *subOffset;
            if (*type == 9) {  // an extension: the real subtable lies further, by 32 bits
                const auto realType = r.U16(subtable + 2);
                const auto further = r.U32(subtable + 4);
                // Only this subtable is passed over; the others of the lookup are still read.
                if (realType != 2u || !further) continue;
                // The 32-bit offset counts from the extension subtable itself, not from the
                // lookup.
                subtable += *further;
            } else if (*type != 2) {
                // The type belongs to the whole lookup, so none of its other subtables can hold
                // pairs either.
                break;
            }
            pairs.push_back(subtable);
        }
        // One entry for each lookup, its subtables in the font's order, because Adjustment takes
        // the first match within an entry. They are kept as offsets into m_table.
        if (!pairs.empty()) m_pairTables.push_back(std::move(pairs));
    }
}

// The first subtable that holds the pair decides for its lookup, and the lookups add up: -20 from
// one and 5 from another give -15. The result is in the font's design units, and 0 for a pair that
// no lookup holds.
int GlyphKerning::Adjustment(unsigned left, unsigned right) const {
    const Reader r(m_table);
    int total = 0;
    for (const std::vector<std::size_t>& lookup : m_pairTables) {
        for (const std::size_t subtable : lookup) {
            if (const auto adjustment = pairAdjustment(r, subtable, left, right)) {
                total += *adjustment;
                break;
            }
        }
    }
    return total;
}
