#pragma once
// The records of an open dataset and the two orders in which they can be walked.
//
// Records live in one vector, addressed by id (their position there, never reused while the
// dataset is open). The order of placement is a doubly linked list through next/prev arrays, so
// a record goes in front of any other in constant time; the index order, when one is active, is
// a balanced tree of ids compared by the key fields and then by id, with each record's tree
// position kept so that the step from a record to the next is constant time amortised.
//
// Hazard: a record's key fields must not change while it is in the tree. Change a record only
// between Unindex and Reindex (Update does both).
#include <cstdint>
#include <set>
#include <vector>

#include "platform/db/FieldValue.h"

namespace db {

class RecordStore {
public:
    using Record = std::vector<FieldValue>;
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    RecordStore() : m_index(KeyLess{this}) {}
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    std::uint32_t Count() const noexcept { return m_count; }
    const Record& Get(std::uint32_t id) const { return m_records[id]; }

    // Adds a record in front of `before` (None: at the end) in the order of placement, and at its
    // place in the index. Returns its id.
    std::uint32_t Place(Record record, std::uint32_t before);
    void Reserve(std::size_t count);
    // Replaces a record's values, moving it in the index when its key changed.
    void Update(std::uint32_t id, Record record);

    // Key fields by position; empty for none. Rebuilds the tree: n log n.
    void SetIndex(std::vector<int> keyFields);
    bool Indexed() const noexcept { return !m_keyFields.empty(); }

    // The walk in the active order (the index's, or placement without one); None past the end.
    std::uint32_t First() const noexcept;
    std::uint32_t Next(std::uint32_t id) const noexcept;
    // The order of placement, whatever the index.
    std::uint32_t PlacementFirst() const noexcept { return m_head; }
    std::uint32_t PlacementNext(std::uint32_t id) const noexcept { return m_next[id]; }

    // The order of two values of one field: empty first; texts by byte; numbers by value with NaN
    // last. Values of different kinds order by kind.
    static int Compare(const FieldValue& a, const FieldValue& b) noexcept;

private:
    struct KeyLess {
        const RecordStore* store;
        bool operator()(std::uint32_t a, std::uint32_t b) const noexcept;
    };
    using Tree = std::set<std::uint32_t, KeyLess>;

    std::vector<Record> m_records;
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
