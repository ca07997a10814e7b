#pragma once
// The records of an open dataset and the two orders in which they can be walked.
//
// Records are packed, each one run of bytes in one shared arena, and addressed by id (their
// place in the table of offsets, never reused while the dataset is open). A record of F fields:
//
//   Size       Content
//   ---------  ------------------------------------------------------------------------------
//   ceil(F/8)  empty bitmap: bit (i mod 8) of byte (i div 8) set when field i is empty
//   ...        a slot per field, in field order, whether empty or not:
//                text     where its bytes end in the text area: 2 bytes, or 4 when the fields'
//                         sizes add up to more than 65535
//                integer  8 bytes; float and date 8 bytes (a double); boolean 1 byte
//   ...        the text area: every text's bytes, in field order, one after the other
//
// A text begins where the text field before it ends, so every value is found in constant time
// without walking the record. For the fields (CODE text 3, RATE float, NAME text 40) the record
// ("010", empty, "EURO") is 0x02 | 03 00 | eight unused bytes | 07 00 | "010EURO": 20 bytes,
// where a vector of variants would take some 160. Values go in and come out as FieldValues;
// the empty text is an empty field, as in a data packet.
//
// The order of placement is a doubly linked list through next/prev arrays, so a record goes in
// front of any other in constant time; the index order, when one is active, is a balanced tree
// of ids compared by the key fields and then by id, with each record's tree position kept so
// that the step from a record to the next is constant time amortised. SetIndex builds the tree
// from one sort of the ids, each id then going in at the end: n log n comparisons of packed
// values, and no search of the tree per record.
//
// Hazard: a record's key fields must not change while it is in the tree. Change a record only
// through Update, which takes it out of the tree and puts it back. An Update leaves
// its old bytes unused; the arena is packed again once the unused part outgrows the used one.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "platform/db/FieldValue.h"
#include "platform/db/TFieldType.h"

namespace db {

class RecordStore {
public:
    using Record = std::vector<FieldValue>;
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    // The fields' types and, for texts, sizes (any other type's size is ignored), in order.
    struct Column {
        TFieldType type;
        int size;
    };
    explicit RecordStore(const std::vector<Column>& columns);
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    std::uint32_t Count() const noexcept { return m_count; }
    std::size_t FieldCount() const noexcept { return m_slots.size(); }
    // One value of a record; Get unpacks the whole record.
    FieldValue Value(std::uint32_t id, std::size_t field) const;
    Record Get(std::uint32_t id) const;
    // Get into a record that may hold an earlier one: texts reuse what they hold.
    void GetInto(std::uint32_t id, Record& into) const;

    // Adds a record in front of `before` (None: at the end) in the order of placement, and at its
    // place in the index. Returns its id. The record has a value per field, each of its field's
    // kind or empty (an internal invariant: TField converts before it writes).
    std::uint32_t Place(const Record& record, std::uint32_t before);
    // Room for `count` more records whose texts add up to `textBytes`.
    void Reserve(std::size_t count, std::size_t textBytes);
    // Replaces a record's values, moving it in the index when its key changed.
    void Update(std::uint32_t id, const Record& record);

    // Key fields by position; empty for none. Rebuilds the tree: n log n.
    void SetIndex(std::vector<int> keyFields);
    bool Indexed() const noexcept { return !m_keyFields.empty(); }

    // The walk in the active order (the index's, or placement without one); None past the end.
    std::uint32_t First() const noexcept;
    std::uint32_t Next(std::uint32_t id) const noexcept;
    // The order of placement, whatever the index.
    std::uint32_t PlacementFirst() const noexcept { return m_head; }
    std::uint32_t PlacementNext(std::uint32_t id) const noexcept { return m_next[id]; }

private:
    struct KeyLess {
        const RecordStore* store;
        bool operator()(std::uint32_t a, std::uint32_t b) const noexcept;
    };
    using Tree = std::set<std::uint32_t, KeyLess>;

    // Where a field's slot lies in a record, and for a text the slot of the text before it.
    struct Slot {
        TFieldType type;
        std::uint32_t at;
        int previousText;  // -1 for the first text
    };

    const std::uint8_t* record(std::uint32_t id) const noexcept { return &m_bytes[m_offset[id]]; }
    std::size_t textEnd(const std::uint8_t* rec, int field) const noexcept;
    std::string_view text(const std::uint8_t* rec, std::size_t field) const noexcept;
    std::size_t length(const std::uint8_t* rec) const noexcept;
    bool empty(const std::uint8_t* rec, std::size_t field) const noexcept {
        return (rec[field / 8] >> (field % 8)) & 1u;
    }
    // Appends the packed record at the end of the arena; its offset.
    std::size_t pack(const Record& record);
    void compact();
    int compareField(const std::uint8_t* a, const std::uint8_t* b, int field) const noexcept;
    // The ids in the index's order.
    std::vector<std::uint32_t> sortedIds() const;

    std::vector<Slot> m_slots;
    std::uint32_t m_fixedSize = 0;  // bitmap and slots
    bool m_wideEnds = false;
    int m_lastText = -1;

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_unused = 0;  // bytes of replaced records
    std::vector<std::size_t> m_offset;
    std::vector<std::uint32_t> m_next;
    std::vector<std::uint32_t> m_prev;
    std::uint32_t m_head = None;
    std::uint32_t m_tail = None;
    std::uint32_t m_count = 0;

    std::vector<int> m_keyFields;
    Tree m_index;
    std::vector<Tree::iterator> m_indexPos;
};

}  // namespace db
