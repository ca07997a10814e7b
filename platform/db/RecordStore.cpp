/*
 * Packs records into a single byte arena and keeps them in two orders: a linked chain in placing
 * order and, when key fields are set, a sorted index. A packed record is a bitmap of empty fields,
 * then one fixed slot per column, then the texts end to end. An id is a record's number of placing
 * and indexes the offset, chain and index-position arrays alike. Update appends the new bytes and
 * abandons the old ones until compact() reclaims them. The index comparator reads keys straight
 * from the arena, so an entry must leave the index before its record's bytes change.
 */
#include "platform/db/RecordStore.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

namespace db {

namespace {

// Slots follow one another without padding, so a number may lie at any address; memcpy reads it
// where a cast pointer would need alignment.
template <typename T>
T load(const std::uint8_t* at) noexcept {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void store(std::uint8_t* at, T value) noexcept {
    std::memcpy(at, &value, sizeof value);
}

// A NaN would compare as equal to everything here, so compareField deals with NaN before calling
// it.
template <typename T>
int order(T x, T y) noexcept {
    return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

RecordStore::RecordStore(const std::vector<Column>& columns) : m_index(KeyLess{this}) {
    std::uint64_t textTotal = 0;
    for (const Column& c : columns)
        if (c.type == ftString) textTotal += static_cast<std::uint64_t>(std::max(c.size, 0));
    // The stored ends add up over the record's texts, so the sum of the declared sizes decides
    // their width. Three texts of 30000 make 90000, which is over 65535, and need four bytes each.
    m_wideEnds = textTotal > 0xFFFF;
    // One bit per column, rounded up to whole bytes: nine columns take two.
    std::uint32_t at = static_cast<std::uint32_t>((columns.size() + 7) / 8);
    m_slots.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TFieldType type = columns[i].type;
        // Records where the slot starts and which text column came before it. For columns text,
        // integer, boolean, text with narrow ends, the slots start at 1, 3, 11 and 12, and the
        // fixed part is 14 bytes.
        m_slots.push_back({type, at, m_lastText});
        switch (type) {
            case ftString:
                m_lastText = static_cast<int>(i);
                at += m_wideEnds ? 4 : 2;
                break;
            case ftBoolean:
                at += 1;
                break;
            default:
                at += 8;
                break;
        }
    }
    m_fixedSize = at;
}

// A text slot holds where its text ends, counted from the start of the text area. A negative field
// means that there is no earlier text, so the next one begins at 0.
std::size_t RecordStore::textEnd(const std::uint8_t* rec, int field) const noexcept {
    if (field < 0) return 0;
    const std::uint8_t* slot = rec + m_slots[static_cast<std::size_t>(field)].at;
    return m_wideEnds ? load<std::uint32_t>(slot) : load<std::uint16_t>(slot);
}

// A text begins where the previous one ends: with "AB" and "xyz" the ends are 2 and 5, and the
// second text is bytes 2 to 4. The view points into the arena and does not survive pack() or
// compact().
std::string_view RecordStore::text(const std::uint8_t* rec, std::size_t field) const noexcept {
    const std::size_t begin = textEnd(rec, m_slots[field].previousText);
    const std::size_t end = textEnd(rec, static_cast<int>(field));
    return {reinterpret_cast<const char*>(rec + m_fixedSize + begin), end - begin};
}

// The end of the last text is also the total of all texts, so no separate length is stored.
std::size_t RecordStore::length(const std::uint8_t* rec) const noexcept {
    return m_fixedSize + textEnd(rec, m_lastText);
}

FieldValue RecordStore::Value(std::uint32_t id, std::size_t field) const {
    const std::uint8_t* rec = record(id);
    // An empty text comes back as monostate, not as "", because pack() flags it as empty.
    if (empty(rec, field)) return FieldValue{};
    const Slot& slot = m_slots[field];
    const std::uint8_t* at = rec + slot.at;
    switch (slot.type) {
        case ftString:
            return AnsiString(text(rec, field));
        case ftInteger:
            return load<std::int64_t>(at);
        case ftBoolean:
            return at[0] != 0;
        default:
            return load<double>(at);
    }
}

RecordStore::Record RecordStore::Get(std::uint32_t id) const {
    Record values;
    GetInto(id, values);
    return values;
}

void RecordStore::GetInto(std::uint32_t id, Record& into) const {
    // Resizing keeps the values already present, which is what allows their text buffers to be
    // reused from one record to the next.
    into.resize(m_slots.size());
    const std::uint8_t* rec = record(id);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (empty(rec, i)) {
            into[i] = std::monostate{};
        } else if (m_slots[i].type == ftString) {
            // Assigning into a text already there keeps its buffer: no allocation per record.
            const std::string_view bytes = text(rec, i);
            if (auto* held = std::get_if<AnsiString>(&into[i]))
                held->assign(bytes);
            else
                into[i] = AnsiString(bytes);
        } else {
            into[i] = Value(id, i);
        }
    }
}

// Appends the record to the arena and returns its offset. A value that is not empty must hold the
// alternative that its column's type reads, or std::get throws.
std::size_t RecordStore::pack(const Record& record) {
    assert(record.size() == m_slots.size());
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (const auto* text = std::get_if<AnsiString>(&record[i])) textBytes += text->size();
    }
    const std::size_t offset = m_bytes.size();
    // Growing once, before any pointer is taken, keeps rec and texts valid throughout. The zero
    // fill leaves the bitmap clear and the slots of empty fields at zero.
    m_bytes.resize(offset + m_fixedSize + textBytes, 0);
    std::uint8_t* rec = &m_bytes[offset];
    std::uint8_t* texts = rec + m_fixedSize;
    std::size_t end = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        const FieldValue& v = record[i];
        std::uint8_t* at = rec + slot.at;
        const bool isEmpty = std::holds_alternative<std::monostate>(v) ||
                             (slot.type == ftString && std::get<AnsiString>(v).empty());
        // Field 10, for example, is bit 2 of byte 1.
        if (isEmpty) rec[i / 8] = static_cast<std::uint8_t>(rec[i / 8] | (1u << (i % 8)));
        switch (slot.type) {
            case ftString:
                if (!isEmpty) {
                    const AnsiString& text = std::get<AnsiString>(v);
                    std::memcpy(texts + end, text.data(), text.size());
                    end += text.size();
                }
                // Written for an empty text too, since the next text takes its beginning from this
                // end.
                if (m_wideEnds)
                    store(at, static_cast<std::uint32_t>(end));
                else
                    store(at, static_cast<std::uint16_t>(end));
                break;
            case ftInteger:
                if (!isEmpty) store(at, std::get<std::int64_t>(v));
                break;
            case ftBoolean:
                if (!isEmpty) at[0] = std::get<bool>(v) ? 1 : 0;
                break;
            default:
                if (!isEmpty) store(at, std::get<double>(v));
                break;
        }
    }
    return offset;
}

// Puts the record in front of before, or at the end of the chain for None. The chain is maintained
// even while an index is in force, so that placing order is there again once the index is dropped.
std::uint32_t RecordStore::Place(const Record& record, std::uint32_t before) {
    const auto id = static_cast<std::uint32_t>(m_offset.size());
    m_offset.push_back(pack(record));
    m_next.push_back(None);
    m_prev.push_back(None);
    if (before == None) {
        m_prev[id] = m_tail;
        if (m_tail != None)
            m_next[m_tail] = id;
        else
            m_head = id;
        m_tail = id;
    } else {
        // This is the record that the new one will follow, or None when the new one becomes the
        // head.
        const std::uint32_t after = m_prev[before];
        m_prev[id] = after;
        m_next[id] = before;
        m_prev[before] = id;
        if (after != None)
            m_next[after] = id;
        else
            m_head = id;
    }
    ++m_count;
    if (Indexed()) {
        // Comes after pack() and the offset, because the insertion compares keys through them.
        // Since KeyLess separates equal keys by id, the insertion always adds an entry.
        m_indexPos.push_back(m_index.insert(id).first);
    }
    return id;
}

// Both amounts are additional to what is held; textBytes is the total for all the new records
// together.
void RecordStore::Reserve(std::size_t count, std::size_t textBytes) {
    m_bytes.reserve(m_bytes.size() + count * m_fixedSize + textBytes);
    m_offset.reserve(m_offset.size() + count);
    m_next.reserve(m_next.size() + count);
    m_prev.reserve(m_prev.size() + count);
}

void RecordStore::Update(std::uint32_t id, const Record& record) {
    // The entry goes while the old key is still in place; changing the bytes first would leave the
    // set out of order.
    if (Indexed()) m_index.erase(m_indexPos[id]);
    // The old length must be taken before the offset is replaced.
    m_unused += length(this->record(id));
    m_offset[id] = pack(record);
    if (Indexed()) m_indexPos[id] = m_index.insert(id).first;
    // Editing one record over and over must not grow the arena without end.
    if (m_unused > m_bytes.size() / 2 && m_unused > 4096) compact();
}

void RecordStore::compact() {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(m_bytes.size() - m_unused);
    for (std::size_t id = 0; id < m_offset.size(); ++id) {
        // The old offset is read before it is overwritten, and the length comes from the old
        // arena. Ids and contents stay the same, so the chain and the index need no change.
        const std::uint8_t* rec = &m_bytes[m_offset[id]];
        m_offset[id] = bytes.size();
        bytes.insert(bytes.end(), rec, rec + length(rec));
    }
    m_bytes = std::move(bytes);
    m_unused = 0;
}

void RecordStore::SetIndex(std::vector<int> keyFields) {
    // Emptied before the keys are replaced, so that the set never holds entries sorted by keys
    // other than those its comparator reads.
    m_index.clear();
    m_indexPos.clear();
    m_keyFields = std::move(keyFields);
    if (!Indexed()) return;
    const std::vector<std::uint32_t> ids = sortedIds();
    // Indexed by id, not by rank, so Next() can go from an id straight to its place in the index.
    m_indexPos.resize(ids.size());
    // In order, each at the end: the hint makes every insertion constant time.
    for (const std::uint32_t id : ids) m_indexPos[id] = m_index.insert(m_index.end(), id);
}

// Must give the same order as KeyLess, since SetIndex inserts the result with an end hint that
// pays off only for ascending keys.
std::vector<std::uint32_t> RecordStore::sortedIds() const {
    const auto count = static_cast<std::uint32_t>(m_offset.size());
    std::vector<std::uint32_t> ids(count);
    const auto first = static_cast<std::size_t>(m_keyFields.front());
    if (m_slots[first].type != ftString) {
        for (std::uint32_t id = 0; id < count; ++id) ids[id] = id;
        std::sort(ids.begin(), ids.end(), KeyLess{this});
        return ids;
    }
    // A text key, the usual one: each record's first key found once, not at every comparison,
    // and its first eight bytes as one number, so that most comparisons are of two integers. An
    // empty field is the empty text, and sorts first, as an empty field does.
    struct Entry {
        std::uint64_t prefix;  // the first bytes, big-endian, zeros after the end
        std::string_view key;
        std::uint32_t id;
    };
    std::vector<Entry> entries(count);
    for (std::uint32_t id = 0; id < count; ++id) {
        const std::string_view key = text(record(id), first);
        std::uint64_t prefix = 0;
        // "AB" becomes 0x4142000000000000. With the first byte highest, comparing the numbers
        // compares the texts by byte; the unsigned cast keeps bytes from 0x80 up from being
        // sign-extended.
        for (std::size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
        entries[id] = {prefix, key, id};
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        // Equal prefixes: texts of up to eight bytes differ only in length (a zero byte and
        // the end look the same in the prefix); longer ones are compared whole.
        const bool shortKeys = a.key.size() <= 8 && b.key.size() <= 8;
        // "AB" and "AB" plus a zero byte share a prefix and are told apart by lengths 2 and 3.
        // "ABCDEFGH" against "ABCDEFGHI" is compared whole, as one of them has nine bytes.
        const int c = shortKeys ? order(a.key.size(), b.key.size()) : a.key.compare(b.key);
        if (c != 0) return c < 0;
        const std::uint8_t* ra = record(a.id);
        const std::uint8_t* rb = record(b.id);
        // Starts at 1 because the first key has just been found equal.
        for (std::size_t k = 1; k < m_keyFields.size(); ++k) {
            const int d = compareField(ra, rb, m_keyFields[k]);
            if (d != 0) return d < 0;
        }
        // std::sort is not stable; the id keeps records with equal keys in the order of their ids.
        return a.id < b.id;
    });
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = entries[i].id;
    return ids;
}

std::uint32_t RecordStore::First() const noexcept {
    if (Indexed()) return m_index.empty() ? None : *m_index.begin();
    return m_head;
}

// With an index, moves on from the stored iterator without searching. The set's iterators stay
// valid when other entries come and go.
std::uint32_t RecordStore::Next(std::uint32_t id) const noexcept {
    if (!Indexed()) return m_next[id];
    auto it = m_indexPos[id];
    ++it;
    return it == m_index.end() ? None : *it;
}

// Empty first; texts by byte (as unsigned, like AnsiString's compare); numbers by value with
// NaN last.
int RecordStore::compareField(const std::uint8_t* a, const std::uint8_t* b,
                              int field) const noexcept {
    const auto f = static_cast<std::size_t>(field);
    const bool ea = empty(a, f), eb = empty(b, f);
    // Two empty fields are equal, and their slots are not read.
    if (ea || eb) return ea == eb ? 0 : (ea ? -1 : 1);
    const Slot& slot = m_slots[f];
    switch (slot.type) {
        case ftString: {
            const int c = text(a, f).compare(text(b, f));
            return order(c, 0);
        }
        case ftInteger: {
            const auto x = load<std::int64_t>(a + slot.at), y = load<std::int64_t>(b + slot.at);
            return order(x, y);
        }
        case ftBoolean: {
            const bool x = a[slot.at] != 0, y = b[slot.at] != 0;
            return order(x, y);
        }
        default: {
            const auto x = load<double>(a + slot.at), y = load<double>(b + slot.at);
            const bool nx = std::isnan(x), ny = std::isnan(y);
            // NaN values count as equal to each other and greater than any number; plain "<" would
            // leave them without a consistent order, which both the sort and the set require.
            if (nx || ny) return nx == ny ? 0 : (nx ? 1 : -1);
            return order(x, y);
        }
    }
}

bool RecordStore::KeyLess::operator()(std::uint32_t a, std::uint32_t b) const noexcept {
    const std::uint8_t* ra = store->record(a);
    const std::uint8_t* rb = store->record(b);
    for (const int field : store->m_keyFields) {
        const int c = store->compareField(ra, rb, field);
        if (c != 0) return c < 0;
    }
    // The id breaks ties. Without it the set would take records with equal keys for duplicates and
    // keep just one of them.
    return a < b;
}

}  // namespace db
