#pragma once
// Internal to the UI library's Linux build: the kerning of an OpenType face, read from its glyph
// positioning table (GPOS): the pair adjustments (lookup type 2, both formats, also behind an
// extension lookup) of the lookups that the table's 'kern' features name. Only the advance of the
// first glyph of a pair is read; what Latin text needs, no more. A table that is missing, or
// broken anywhere this reads, gives no kerning rather than failing: the text is then drawn with
// the plain advances.
#include <cstdint>
#include <vector>

class GlyphKerning {
public:
    GlyphKerning() = default;
    explicit GlyphKerning(std::vector<std::uint8_t> gpos);

    // What to add to the advance of `left`, in font units, when `right` follows it.
    int Adjustment(unsigned left, unsigned right) const;
    bool Empty() const { return m_pairTables.empty(); }

private:
    std::vector<std::uint8_t> m_table;
    // Each kerning lookup's pair-adjustment subtables, in order, as offsets into the table.
    std::vector<std::vector<std::size_t>> m_pairTables;
};
