#include "platform/db/RecordStore.h"

#include <cmath>
#include <utility>

namespace db {

std::uint32_t RecordStore::Place(Record record, std::uint32_t before) {
    const auto id = static_cast<std::uint32_t>(m_records.size());
    m_records.push_back(std::move(record));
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
        m_indexPos.push_back(m_index.insert(id).first);
    }
    return id;
}

void RecordStore::Reserve(std::size_t count) {
    m_records.reserve(count);
    m_next.reserve(count);
    m_prev.reserve(count);
}

void RecordStore::Update(std::uint32_t id, Record record) {
    if (!Indexed()) {
        m_records[id] = std::move(record);
        return;
    }
    m_index.erase(m_indexPos[id]);
    m_records[id] = std::move(record);
    m_indexPos[id] = m_index.insert(id).first;
}

void RecordStore::SetIndex(std::vector<int> keyFields) {
    m_index.clear();
    m_indexPos.clear();
    m_keyFields = std::move(keyFields);
    if (!Indexed()) return;
    m_indexPos.reserve(m_records.size());
    // Ids ascend, so every insertion lands near the end when the keys are already in order.
    for (std::uint32_t id = 0; id < m_records.size(); ++id) {
        m_indexPos.push_back(m_index.insert(id).first);
    }
}

std::uint32_t RecordStore::First() const noexcept {
    if (Indexed()) return m_index.empty() ? None : *m_index.begin();
    return m_head;
}

std::uint32_t RecordStore::Next(std::uint32_t id) const noexcept {
    if (!Indexed()) return m_next[id];
    auto it = m_indexPos[id];
    ++it;
    return it == m_index.end() ? None : *it;
}

int RecordStore::Compare(const FieldValue& a, const FieldValue& b) noexcept {
    if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
    switch (a.index()) {
        case 1: {
            const int c = std::get<AnsiString>(a).compare(std::get<AnsiString>(b));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case 2: {
            const double x = std::get<double>(a), y = std::get<double>(b);
            const bool nx = std::isnan(x), ny = std::isnan(y);
            if (nx || ny) return nx == ny ? 0 : (nx ? 1 : -1);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case 3: {
            const auto x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case 4: {
            const bool x = std::get<bool>(a), y = std::get<bool>(b);
            return x == y ? 0 : (x ? 1 : -1);
        }
        default:
            return 0;
    }
}

bool RecordStore::KeyLess::operator()(std::uint32_t a, std::uint32_t b) const noexcept {
    const Record& ra = store->m_records[a];
    const Record& rb = store->m_records[b];
    for (int field : store->m_keyFields) {
        const int c =
            Compare(ra[static_cast<std::size_t>(field)], rb[static_cast<std::size_t>(field)]);
        if (c != 0) return c < 0;
    }
    return a < b;
}

}  // namespace db
