/*
 * Keeps a table of records in memory behind a set of fields, with a current record, an optional
 * index order and an optional filter, and turns it into and out of data packets. A field's
 * position in m_fields is also its slot in the store, its place in the edit buffer and the number
 * by which index keys and the filter name it, so the field list is fixed while the table is open.
 * A table opens through CreateDataSet or by loading a packet; both resolve index and filter first
 * and then hand a finished store to open. Changes collect in m_buffer and reach the store at Post,
 * which moving, re-indexing and refiltering call by themselves.
 */
#include "platform/db/TClientDataSet.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/db/AtomicFile.h"
#include "platform/db/DataPacket.h"
#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldRules.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/RecordStore.h"
#include "platform/db/TBooleanField.h"
#include "platform/db/TDateField.h"
#include "platform/db/TFloatField.h"
#include "platform/db/TIntegerField.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

using db::FieldValue;
using db::RecordStore;

namespace {

// Cuts at each semicolon and trims the pieces, so "CODE; NAME" gives "CODE" and "NAME". An empty
// list gives one empty name, and a trailing semicolon an empty last one; neither is dropped here.
std::vector<AnsiString> splitFields(const AnsiString& list) {
    std::vector<AnsiString> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find(';', start);
        names.push_back(
            Trim(list.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start)));
        if (end == AnsiString::npos) break;
        start = end + 1;
    }
    return names;
}

// Runs `work`; an EDatabaseError it throws leaves with `lead` in front, once `undo` has run.
template <typename Work, typename Undo>
decltype(auto) led(const AnsiString& lead, Work&& work, Undo&& undo) {
    // Only an EDatabaseError gets the lead and the undo; anything else, such as std::bad_alloc,
    // passes through as it is, which is why loadPacket catches that one itself.
    try {
        return work();
    } catch (const EDatabaseError& e) {
        undo();
        throw EDatabaseError(lead + e.Message());
    }
}
template <typename Work>
decltype(auto) led(const AnsiString& lead, Work&& work) {
    return led(lead, std::forward<Work>(work), [] {});
}

// The order of the fields becomes the order of the store's slots, which lets m_index address a
// value directly.
std::vector<RecordStore::Column> kindsOf(const std::vector<TField*>& fields) {
    std::vector<RecordStore::Column> kinds;
    for (const TField* f : fields) kinds.push_back({f->DataType(), f->Size()});
    return kinds;
}

// Lets index and filter be resolved against a packet's columns before any field object exists for
// them.
db::TableColumns columnsOf(const std::vector<db::PacketField>& fields) {
    db::TableColumns columns;
    for (const auto& p : fields) columns.push_back({p.name, p.type});
    return columns;
}
}  // namespace

TClientDataSet::TClientDataSet(TComponent* owner) : TComponent(owner) {}

// Close deletes the fields that the dataset made for itself. Those left belong to someone else, so
// they are unlinked and not deleted; otherwise they would point back to a destroyed dataset.
TClientDataSet::~TClientDataSet() {
    Close();
    for (TField* field : m_fields) {
        field->m_dataSet = nullptr;
        field->m_index = -1;
    }
}

AnsiString TClientDataSet::lead() const {
    return db::detail::DataSetLead(Name());
}

// --- fields

void TClientDataSet::attachField(TField* field) {
    if (Active()) throw EDatabaseError(lead() + FormatText(db::texts::DataSetOpen));
    // Unnamed fields are let through, several of them if need be; CreateDataSet checks the names
    // when the table is made.
    if (!field->FieldName().empty() && FindField(field->FieldName())) {
        throw EDatabaseError(lead() + FormatText(db::texts::DuplicateField, {field->FieldName()}));
    }
    field->m_index = static_cast<int>(m_fields.size());
    m_fields.push_back(field);
}

void TClientDataSet::detachField(TField* field) {
    // A field that goes away while the table is open takes the table's layout with it.
    if (Active() && std::find(m_ownFields.begin(), m_ownFields.end(), field) == m_ownFields.end())
        Close();
    // The search must come after the Close above, which can delete the dataset's own fields and so
    // change m_fields.
    auto it = std::find(m_fields.begin(), m_fields.end(), field);
    if (it == m_fields.end()) return;
    m_fields.erase(it);
    std::erase(m_ownFields, field);
    // Closes the gap in the numbering: with three fields, removing the one at 1 turns the one at 2
    // into 1.
    for (std::size_t i = 0; i < m_fields.size(); ++i) m_fields[i]->m_index = static_cast<int>(i);
    field->m_index = -1;
    field->m_dataSet = nullptr;
}

TField& TClientDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(lead() +
                             FormatText(db::texts::FieldIndexOutOfRange,
                                        {std::to_string(index), std::to_string(FieldCount() - 1)}));
    return *m_fields[static_cast<std::size_t>(index)];
}

// Returns the first field whose name matches by EqualNames, or null; FieldByName is the variant
// that throws.
TField* TClientDataSet::FindField(const AnsiString& name) const noexcept {
    for (TField* field : m_fields) {
        if (db::rules::EqualNames(field->FieldName(), name)) return field;
    }
    return nullptr;
}

TField& TClientDataSet::FieldByName(const AnsiString& name) const {
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError(lead() + FormatText(db::texts::FieldNotFound, {QuotedSlice(name)}));
    return *field;
}

// Own fields stand in both lists, so any surplus in m_fields was attached from outside. A table
// opened from a packet with three own fields gives 3 > 3, false, and the next packet may bring a
// different layout.
bool TClientDataSet::hasDeclaredFields() const noexcept {
    return m_fields.size() > m_ownFields.size();
}

void TClientDataSet::destroyOwnFields() {
    // Works on a copy because each deletion erases its field from m_ownFields through detachField,
    // which would invalidate a loop over the list itself.
    const std::vector<TField*> own = m_ownFields;
    for (TField* field : own) delete field;  // each detaches itself
    m_ownFields.clear();
}

void TClientDataSet::makeOwnField(const TFieldDef& def) {
    TField* field = nullptr;
    switch (def.DataType()) {
        case ftString:
            field = new TStringField(this, def.Size());
            break;
        case ftInteger:
            field = new TIntegerField(this);
            break;
        case ftFloat:
            field = new TFloatField(this);
            break;
        case ftDate:
            field = new TDateField(this);
            break;
        case ftBoolean:
            field = new TBooleanField(this);
            break;
        default:
            throw EDatabaseError(lead() + FormatText(db::texts::BadFieldType, {def.Name()}));
    }
    // Until the field is in m_ownFields nothing else here would delete it, hence the cleanup on
    // failure. The name is set before the dataset because attachField looks for duplicates by the
    // name the field has at that moment.
    try {
        field->SetFieldName(def.Name());
        field->SetDisplayLabel(def.DisplayLabel());
        field->SetVisible(def.Visible());
        field->SetDisplayWidth(def.DisplayWidth());
        field->SetDataSet(this);
    } catch (...) {
        delete field;
        throw;
    }
    m_ownFields.push_back(field);
}

// --- index and filter

void TClientDataSet::SetIndexName(const AnsiString& name) {
    // While closed the name is stored unchecked; CreateDataSet or the loading of a packet resolves
    // it later.
    if (!Active()) {
        m_indexName = name;
        return;
    }
    // A pending record is posted first, so that it is in the store when the tree is rebuilt.
    checkBrowseMode();
    const AnsiString old = m_indexName;
    m_indexName = name;
    // resolveIndex reads m_indexName, so the new name has to be in place before the call and is
    // put back if it does not resolve. SetIndex is reached only with resolved keys, so a bad name
    // leaves the old order working.
    m_store->SetIndex(led(
        lead(), [&] { return resolveIndex(columns()); }, [&] { m_indexName = old; }));
    First();
}

// Built in m_fields order, so a position found in this list is valid as a store slot.
db::TableColumns TClientDataSet::columns() const {
    db::TableColumns columns;
    for (const TField* f : m_fields) columns.push_back({f->FieldName(), f->DataType()});
    return columns;
}

// Turns the index name into key positions: with columns CODE, RATE, NAME, an index on "NAME;CODE"
// gives {2, 0}, compared in that order. No index name gives no keys, which means the order of
// placement. The errors carry no lead, since the callers add it.
std::vector<int> TClientDataSet::resolveIndex(const db::TableColumns& columns) const {
    std::vector<int> keys;
    if (m_indexName.empty()) return keys;
    const TIndexDef* def = m_indexDefs.Find(m_indexName);
    if (!def)
        throw EDatabaseError(FormatText(db::texts::IndexNotFound, {QuotedSlice(m_indexName)}));
    for (const AnsiString& fieldName : splitFields(def->Fields())) {
        auto it = std::find_if(columns.begin(), columns.end(), [&](const db::TableColumn& c) {
            return db::rules::EqualNames(c.name, fieldName);
        });
        if (it == columns.end())
            throw EDatabaseError(
                FormatText(db::texts::IndexFieldNotFound, {def->Name(), fieldName}));
        keys.push_back(static_cast<int>(it - columns.begin()));
    }
    return keys;
}

// Null stands for "no filter", and visible then accepts each record. That is the result when
// filtering is off or the text is blank.
std::unique_ptr<db::FilterExpression> TClientDataSet::compileFilter(
    const db::TableColumns& columns) const {
    if (!m_filtered || Trim(m_filter).empty()) return nullptr;
    return std::make_unique<db::FilterExpression>(m_filter, columns);
}

// For a change of filter on the open table. CreateDataSet and takePacket use compileFilter
// directly because their errors get a lead further out.
std::unique_ptr<db::FilterExpression> TClientDataSet::compileFieldsFilter() const {
    return led(lead(), [&] { return compileFilter(columns()); });
}

void TClientDataSet::SetFilter(const AnsiString& expression) {
    // With the table closed or filtering off, the text is stored without being parsed; a mistake
    // in it shows up when the filter is first compiled.
    if (!Active() || !m_filtered) {
        m_filter = expression;
        return;
    }
    checkBrowseMode();
    const AnsiString old = m_filter;
    m_filter = expression;
    // m_filterExpr is assigned only once compiling has succeeded, so after an error the old
    // expression is still in force and restoring the text keeps the two in step.
    try {
        m_filterExpr = compileFieldsFilter();
    } catch (const EDatabaseError&) {
        m_filter = old;
        throw;
    }
    First();
}

void TClientDataSet::SetFiltered(bool filtered) {
    if (filtered == m_filtered) return;
    if (!Active()) {
        m_filtered = filtered;
        return;
    }
    checkBrowseMode();
    // The flag goes first because compileFilter returns null while m_filtered is false; on an
    // error it is taken back.
    m_filtered = filtered;
    if (filtered) {
        try {
            m_filterExpr = compileFieldsFilter();
        } catch (const EDatabaseError&) {
            m_filtered = false;
            throw;
        }
    } else {
        m_filterExpr.reset();
    }
    First();
}

// m_scratch is kept between calls to spare allocations, and const methods such as RecordCount
// write it through here. Positions the filter does not read may hold values of an earlier record.
// A filter reading positions 0 and 2 of five unpacks two values.
bool TClientDataSet::visible(std::uint32_t id) const {
    if (!m_filterExpr) return true;
    // Only the values the filter reads: the rest of the record stays packed.
    m_scratch.resize(m_store->FieldCount());
    for (const std::size_t field : m_filterExpr->Fields())
        m_scratch[field] = m_store->Value(id, field);
    return m_filterExpr->Matches(m_scratch);
}

// --- life

void TClientDataSet::checkActive() const {
    if (!Active()) throw EDatabaseError(lead() + FormatText(db::texts::DataSetClosed));
}

// Makes sure no insert or edit is pending by posting it, not by dropping it. On a closed dataset
// it does nothing.
void TClientDataSet::checkBrowseMode() {
    if (m_state == dsInsert || m_state == dsEdit) Post();
}

// The last step of both ways to open; keys and filter must already be resolved against this
// store's columns. The state and the filter are set before First, which refuses a closed dataset
// and skips records the filter hides.
void TClientDataSet::open(std::unique_ptr<RecordStore> store, std::vector<int> indexKeys,
                          std::unique_ptr<db::FilterExpression> filter) {
    store->SetIndex(std::move(indexKeys));
    m_store = std::move(store);
    m_filterExpr = std::move(filter);
    m_buffer.clear();
    m_state = dsBrowse;
    First();
}

void TClientDataSet::CreateDataSet() {
    if (Active()) throw EDatabaseError(lead() + FormatText(db::texts::DataSetOpen));
    // Fields already attached define the table, and the field definitions are then not consulted.
    if (m_fields.empty()) {
        if (m_fieldDefs.Count() == 0)
            throw EDatabaseError(lead() + FormatText(db::texts::NoFields));
        try {
            for (int i = 0; i < m_fieldDefs.Count(); ++i) makeOwnField(m_fieldDefs.Items(i));
        } catch (...) {
            destroyOwnFields();
            throw;
        }
    }
    led(
        lead(),
        [&] {
            // Names are checked at this point because a field may be attached without one.
            for (const TField* f : m_fields) {
                if (!db::rules::ValidName(f->FieldName()))
                    throw EDatabaseError(
                        FormatText(db::texts::BadFieldName, {QuotedSlice(f->FieldName())}));
            }
            const db::TableColumns table = columns();
            // Index and filter are resolved before the store is made, so an error in either leaves
            // the dataset closed; the undo removes the fields made from the definitions, while
            // declared ones stay attached.
            auto keys = resolveIndex(table);
            auto filter = compileFilter(table);
            open(std::make_unique<RecordStore>(kindsOf(m_fields)), std::move(keys),
                 std::move(filter));
        },
        [&] { destroyOwnFields(); });
}

// Has no source to load from: it accepts a table that is already open and otherwise reports an
// error.
void TClientDataSet::Open() {
    if (Active()) return;
    throw EDatabaseError(lead() + FormatText(db::texts::NothingToOpen));
}

// Drops the records and any pending insert or edit without posting it. The index name, the filter
// text and the field definitions are kept for the next opening.
void TClientDataSet::Close() {
    if (!Active()) return;
    m_state = dsInactive;
    m_store.reset();
    m_filterExpr.reset();
    m_buffer.clear();
    m_current = None;
    m_eof = m_bof = true;
    destroyOwnFields();
}

// --- walk

void TClientDataSet::First() {
    checkActive();
    checkBrowseMode();
    // Read after checkBrowseMode, since a posted record may itself be the first. If nothing is
    // visible, m_current is None and both m_bof and m_eof are true.
    std::uint32_t id = m_store->First();
    while (id != None && !visible(id)) id = m_store->Next(id);
    m_current = id;
    m_bof = true;
    m_eof = id == None;
}

void TClientDataSet::Next() {
    checkActive();
    checkBrowseMode();
    if (m_current == None || m_eof) {
        m_eof = true;
        return;
    }
    // Steps from the current record's place in the active order, even if that record no longer
    // passes the filter, as can happen after Post.
    std::uint32_t id = m_store->Next(m_current);
    while (id != None && !visible(id)) id = m_store->Next(id);
    if (id == None) {
        m_eof = true;  // the current record stays the last one
        return;
    }
    m_current = id;
    m_bof = false;
}

// With a filter, the walk stops at the first visible record. A record being inserted does not
// count until it is posted.
bool TClientDataSet::IsEmpty() const {
    if (!Active()) return true;
    if (!m_filterExpr) return m_store->Count() == 0;
    for (std::uint32_t id = m_store->First(); id != None; id = m_store->Next(id)) {
        if (visible(id)) return false;
    }
    return true;
}

// Without a filter this is the store's own count; with one, each call tests every record in the
// store.
int TClientDataSet::RecordCount() const {
    if (!Active()) return 0;
    if (!m_filterExpr) return static_cast<int>(m_store->Count());
    int count = 0;
    for (std::uint32_t id = m_store->First(); id != None; id = m_store->Next(id)) {
        if (visible(id)) ++count;
    }
    return count;
}

// --- change

void TClientDataSet::Insert() {
    checkActive();
    checkBrowseMode();
    // The current record serves as the place to insert in front of and as the position Cancel
    // returns to. It is None in an empty view, and Post then places the record at the end.
    m_beforeInsert = m_current;
    m_savedEof = m_eof;
    m_savedBof = m_bof;
    m_appending = false;
    // One empty value per field; writeValue indexes the buffer by field position and relies on its
    // full length.
    m_buffer.assign(m_fields.size(), FieldValue{});
    m_state = dsInsert;
    m_eof = m_bof = false;
}

void TClientDataSet::Append() {
    Insert();
    // Must follow Insert, which resets the flag.
    m_appending = true;
}

void TClientDataSet::Edit() {
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert) return;
    if (m_current == None) {
        // Editing an empty view starts a new record: there is none to edit.
        Append();
        return;
    }
    // Edits work on a copy, so the stored record and its index keys stay as they were until Post,
    // and Cancel has only to drop the buffer.
    m_buffer = m_store->Get(m_current);
    m_state = dsEdit;
}

void TClientDataSet::Post() {
    checkActive();
    // The position given to Place concerns the order of placement; with an index active the record
    // shows up where its key puts it. The new record becomes current even if the filter hides it.
    if (m_state == dsInsert) {
        m_current = m_store->Place(m_buffer, m_appending ? None : m_beforeInsert);
        m_eof = m_bof = false;
    } else if (m_state == dsEdit) {
        // The id survives the update, so m_current stays valid even when a changed key moves the
        // record in the index.
        m_store->Update(m_current, m_buffer);
    }
    // Reached only when the store has taken the record; if it throws, the buffer and the state are
    // still there. In browse state this is all that Post does.
    m_buffer.clear();
    m_state = dsBrowse;
}

void TClientDataSet::Cancel() {
    checkActive();
    // Only an insert changed the position flags; after an edit the current record is still the
    // right one.
    if (m_state == dsInsert) {
        m_current = m_beforeInsert;
        m_eof = m_savedEof;
        m_bof = m_savedBof;
    }
    m_buffer.clear();
    m_state = dsBrowse;
}

FieldValue TClientDataSet::readValue(const TField& field) const {
    checkActive();
    const auto index = static_cast<std::size_t>(field.m_index);
    // During an insert or edit the fields show the pending values; otherwise the store is read.
    // With no current record each field reads as empty.
    if (m_state == dsInsert || m_state == dsEdit) return m_buffer[index];
    if (m_current == None) return FieldValue{};
    return m_store->Value(m_current, index);
}

// Touches the buffer alone. The value must already be of the field's kind or empty, as the store
// requires of the records it takes.
void TClientDataSet::writeValue(const TField& field, FieldValue value) {
    checkActive();
    if (m_state != dsInsert && m_state != dsEdit)
        throw EDatabaseError(lead() + FormatText(db::texts::NotEditing, {field.FieldName()}));
    m_buffer[static_cast<std::size_t>(field.m_index)] = std::move(value);
}

// --- content

OleVariant TClientDataSet::Data() const {
    checkActive();
    std::vector<db::PacketField> fields;
    fields.reserve(m_fields.size());
    for (const TField* f : m_fields) {
        // The attributes as shown, so that a packet read back shows the same.
        fields.push_back({f->FieldName(), f->DataType(), f->Size(), f->DisplayLabel(), f->Visible(),
                          f->DisplayWidth()});
    }
    return led(lead(), [&] {
        db::DataPacket::Writer writer(fields, m_store->Count());
        // Walks the order of placement past index and filter, so hidden records are included and a
        // reload restores the same placement. Pending changes are not in the store and so not in
        // the packet.
        for (std::uint32_t id = m_store->PlacementFirst(); id != None;
             id = m_store->PlacementNext(id)) {
            writer.Add(m_store->Get(id));
        }
        return OleVariant(writer.Finish());
    });
}

// The records go straight from the packet into the store, packed, one at a time: the table is
// never held as values. A fault in the packet's fields is kept until the whole packet has been
// read, so that a packet broken in both ways is reported for its bytes first, as Decode would.
class TClientDataSet::PacketLoader final : public db::DataPacket::Sink {
public:
    explicit PacketLoader(const TClientDataSet& dataSet) : m_dataSet(dataSet) {}

    // Decides how packet records map to the store and creates it. After a fault it returns with
    // the store still null, which tells Record to ignore what follows.
    void Fields(const std::vector<db::PacketField>& fields, std::uint32_t recordCount,
                std::size_t recordBytes) override {
        packetFields = fields;
        std::vector<RecordStore::Column> kinds;
        if (m_dataSet.hasDeclaredFields()) {
            // Declared fields define the table: each must come in the packet as declared; the
            // packet's other columns are dropped.
            for (const TField* f : m_dataSet.m_fields) {
                const auto expected = db::detail::KindName(f->DataType(), f->Size());
                auto it = std::find_if(fields.begin(), fields.end(), [&](const db::PacketField& p) {
                    return db::rules::EqualNames(p.name, f->FieldName());
                });
                if (it == fields.end()) {
                    m_fault = FormatText(db::texts::PacketFieldMissing, {f->FieldName(), expected});
                    return;
                }
                if (it->type != f->DataType() ||
                    (f->DataType() == ftString && it->size != f->Size())) {
                    m_fault = FormatText(
                        db::texts::PacketFieldMismatch,
                        {f->FieldName(), expected, db::detail::KindName(it->type, it->size)});
                    return;
                }
                // Entry i is the packet position of declared field i: for a packet with CODE,
                // RATE, NAME and declared fields NAME, CODE, the list becomes {2, 0}.
                m_columnOf.push_back(static_cast<std::size_t>(it - fields.begin()));
                kinds.push_back({f->DataType(), f->Size()});
            }
            // True when the mapping is the identity, such as {0, 1, 2} for three packet columns;
            // records then go to the store without rearranging. {0, 2, 1} fails for its order, and
            // {0, 1} of three for its count.
            m_sameShape = m_columnOf.size() == fields.size() &&
                          std::is_sorted(m_columnOf.begin(), m_columnOf.end()) &&
                          (m_columnOf.empty() || m_columnOf.back() == m_columnOf.size() - 1);
            m_mine.resize(m_columnOf.size());
        } else {
            for (const auto& p : fields) kinds.push_back({p.type, p.size});
            m_sameShape = true;
        }
        store = std::make_unique<RecordStore>(kinds);
        // The packet's records are an upper bound of the texts they hold.
        store->Reserve(recordCount, recordBytes);
    }

    // Each record is placed at the end, which keeps the packet's order. No index is set yet, so
    // the tree is built once, in open, rather than record by record.
    void Record(std::vector<FieldValue>& record) override {
        if (!store) return;
        if (m_sameShape) {
            store->Place(record, None);
            return;
        }
        for (std::size_t i = 0; i < m_columnOf.size(); ++i)
            m_mine[i] = std::move(record[m_columnOf[i]]);
        store->Place(m_mine, None);
    }

    // EDatabaseError for a fault in the packet's fields.
    void CheckFields() const {
        if (!m_fault.empty()) throw EDatabaseError(m_fault);
    }

    std::vector<db::PacketField> packetFields;
    // Null until Fields has accepted the packet's columns; takePacket moves it out after
    // CheckFields.
    std::unique_ptr<RecordStore> store;

private:
    const TClientDataSet& m_dataSet;
    AnsiString m_fault;
    std::vector<std::size_t> m_columnOf;
    bool m_sameShape = true;
    // Reused for each rearranged record, with one value per declared field.
    RecordStore::Record m_mine;
};

// Decoding, the field check, the index and the filter all come before Close, so a packet that
// fails in any of them leaves the open table as it was.
void TClientDataSet::takePacket(const std::uint8_t* data, std::size_t size) {
    PacketLoader loader(*this);
    db::DataPacket::Decode(data, size, loader);
    loader.CheckFields();
    std::unique_ptr<RecordStore> store = std::move(loader.store);
    if (hasDeclaredFields()) {
        const db::TableColumns declared = columns();
        auto keys = resolveIndex(declared);
        auto filter = compileFilter(declared);
        Close();
        open(std::move(store), std::move(keys), std::move(filter));
        return;
    }
    // The new fields do not exist yet, so positions are taken from the packet. They stay right
    // because the fields are made below in the same order.
    const db::TableColumns packet = columnsOf(loader.packetFields);
    auto keys = resolveIndex(packet);
    auto filter = compileFilter(packet);
    // The old own fields have to go before new ones are made, since names may repeat. From here on
    // a failure leaves the dataset closed.
    Close();
    m_fieldDefs.Clear();
    try {
        for (const auto& p : loader.packetFields) {
            TFieldDef& def = m_fieldDefs.Add(p.name, p.type, p.size);
            def.SetDisplayLabel(p.displayLabel);
            def.SetVisible(p.visible);
            def.SetDisplayWidth(p.displayWidth);
            makeOwnField(def);
        }
    } catch (...) {
        destroyOwnFields();
        throw;
    }
    open(std::move(store), std::move(keys), std::move(filter));
}

void TClientDataSet::loadPacket(const AnsiString& lead, const std::uint8_t* data,
                                std::size_t size) {
    try {
        // led covers the EDatabaseErrors of decoding and opening; running out of memory is no such
        // error and gets its lead in the handler below.
        led(lead, [&] { takePacket(data, size); });
    } catch (const std::bad_alloc&) {
        // Outside input must never end the process: the caller gets the library's error.
        throw EDatabaseError(lead + FormatText(db::texts::OutOfMemory));
    }
}

void TClientDataSet::SetData(const OleVariant& data) {
    if (data.VarType() != TVarType::varArray)
        throw EDatabaseError(lead() + FormatText(db::texts::PacketNotBytes));
    const auto& bytes = data.AsBytes();
    loadPacket(lead(), bytes.data(), bytes.size());
}

void TClientDataSet::LoadFromFile(const AnsiString& fileName) {
    // The whole file is in memory before anything is decoded, so a failed read does not touch the
    // table.
    const std::vector<std::uint8_t> bytes = db::AtomicFile::Read(fileName);
    // "Arquivo '<name>': " before the packet's own message.
    loadPacket(lead() + FormatText(db::texts::InFile, {fileName, ""}), bytes.data(), bytes.size());
}

void TClientDataSet::SaveToFile(const AnsiString& fileName, TDataPacketFormat format) {
    if (format != dfBinary)
        throw EDatabaseError(lead() + FormatText(db::texts::FormatNotSupported));
    checkActive();
    // Data encodes stored records only, so a pending insert or edit is posted first to be part of
    // the file.
    checkBrowseMode();
    const OleVariant packet = Data();
    const auto& bytes = packet.AsBytes();
    // The packet is complete before the file is touched; an error in encoding leaves the existing
    // file alone.
    db::AtomicFile::Replace(fileName, bytes.data(), bytes.size());
}
