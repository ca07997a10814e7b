#pragma once
// An in-memory table: fields, records, an optional active index and an optional filter, with a
// data packet (docs/data-packet.md) as its whole content in Data and in its files.
//
// Fields: declared field objects (TField subclasses linked with SetDataSet) define the table
// when there are any; otherwise CreateDataSet makes fields from FieldDefs, and SetData and
// LoadFromFile take the packet's fields as the table's own.
//
// Order: without an index, records keep the order in which they were placed (Insert puts the
// new record in front of the current one, Append at the end); with IndexName set, walks visit
// the records in the index's order. With Filtered on, walks see only the records for which the
// Filter expression holds (see FilterExpression.h for the language).
//
// Costs: Insert, Append, Post and Next take constant time amortised without an index and
// logarithmic time with one; RecordCount and IsEmpty under a filter visit the records.
//
// The current record: at Eof after Next on the last visible record, the current record is
// still that last one (reads see it). On an empty view there is none and
// every field reads empty.
//
// Navigation, Insert, Append and SaveToFile post a pending Insert or Edit first; Data holds the
// posted records only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/db/FieldValue.h"
#include "platform/db/TDataPacketFormat.h"
#include "platform/db/TDataSetState.h"
#include "platform/db/TField.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TIndexDefs.h"
#include "platform/db/TableColumn.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/OleVariant.h"

namespace db {
class RecordStore;
class FilterExpression;
}  // namespace db

class TClientDataSet : public TComponent {
public:
    explicit TClientDataSet(TComponent* owner);
    ~TClientDataSet() override;

    // --- structure
    TFieldDefs& FieldDefs() noexcept { return m_fieldDefs; }
    const TFieldDefs& FieldDefs() const noexcept { return m_fieldDefs; }
    TIndexDefs& IndexDefs() noexcept { return m_indexDefs; }
    const TIndexDefs& IndexDefs() const noexcept { return m_indexDefs; }
    const AnsiString& IndexName() const noexcept { return m_indexName; }
    // The empty name means no index. EDatabaseError when the dataset is open and the index, or
    // one of its fields, does not exist.
    void SetIndexName(const AnsiString& name);

    int FieldCount() const noexcept { return static_cast<int>(m_fields.size()); }
    TField& Fields(int index) const;
    // Without regard to case. FieldByName raises EDatabaseError naming the field and the dataset
    // when there is none; FindField gives nullptr.
    TField& FieldByName(const AnsiString& name) const;
    TField* FindField(const AnsiString& name) const noexcept;

    // --- life
    // Opens an empty table with the declared fields, or, without any, with fields made from
    // FieldDefs. EDatabaseError when it is open already or there are no fields at all.
    void CreateDataSet();
    bool Active() const noexcept { return m_state != dsInactive; }
    // Opens a closed table only if it has content to open: always an EDatabaseError after
    // Close, since Close discards the records. A no-op on an open table.
    void Open();
    // Discards the records and a pending edit; fields that the dataset made go away.
    void Close();
    TDataSetState State() const noexcept { return m_state; }

    // --- walk
    void First();
    void Next();
    bool Eof() const noexcept { return m_eof; }
    bool Bof() const noexcept { return m_bof; }
    // Both see the filter when it is on.
    bool IsEmpty() const;
    int RecordCount() const;

    // --- change
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();

    // --- filter
    const AnsiString& Filter() const noexcept { return m_filter; }
    // On an open dataset with the filter on, the expression is checked at once and an error
    // leaves the earlier one in force; otherwise it is checked when it comes into force.
    void SetFilter(const AnsiString& expression);
    bool Filtered() const noexcept { return m_filtered; }
    void SetFiltered(bool filtered);

    // --- content
    // The whole table as a data packet (a byte array): every record, whatever the filter, in the
    // order of placement (not the index's). EDatabaseError on a closed dataset.
    OleVariant Data() const;
    // Replaces the whole content by the packet's, opens the dataset and moves to its first
    // record. Every declared field must be in the packet (by name, without regard to case) with
    // its type and, for texts, its size; otherwise EDatabaseError names the field and what was
    // expected, and the dataset keeps what it held. The packet's other fields are ignored. A
    // dataset without declared fields takes the packet's fields as its own.
    void SetData(const OleVariant& data);
    // SetData of the file's bytes. EInOutError naming the file when it cannot be read.
    void LoadFromFile(const AnsiString& fileName);
    // Writes Data to the file, replacing an earlier one atomically: at every moment the file is
    // the earlier one or the new one, whole. EInOutError naming the file and the system's reason.
    void SaveToFile(const AnsiString& fileName, TDataPacketFormat format = dfBinary);

private:
    friend class TField;

    void attachField(TField* field);
    void detachField(TField* field);
    // By value: records are kept packed, not as values.
    db::FieldValue readValue(const TField& field) const;
    void writeValue(const TField& field, db::FieldValue value);

    void checkActive() const;
    void checkBrowseMode();
    bool hasDeclaredFields() const noexcept;
    void destroyOwnFields();
    void makeOwnField(const TFieldDef& def);
    // The dataset's fields as columns, in order.
    db::TableColumns columns() const;
    std::vector<int> resolveIndex(const db::TableColumns& columns) const;
    std::unique_ptr<db::FilterExpression> compileFilter(const db::TableColumns& columns) const;
    // compileFilter over the fields of the open dataset; its error carries the dataset's lead-in.
    std::unique_ptr<db::FilterExpression> compileFieldsFilter() const;
    void open(std::unique_ptr<db::RecordStore> store, std::vector<int> indexKeys,
              std::unique_ptr<db::FilterExpression> filter);
    bool visible(std::uint32_t id) const;
    class PacketLoader;
    void takePacket(const std::uint8_t* data, std::size_t size);
    // takePacket of the decoded bytes; every error, running out of memory too, led by `lead`.
    void loadPacket(const AnsiString& lead, const std::uint8_t* data, std::size_t size);
    AnsiString lead() const;

    TFieldDefs m_fieldDefs;
    TIndexDefs m_indexDefs;
    AnsiString m_indexName;
    AnsiString m_filter;
    bool m_filtered = false;

    std::vector<TField*> m_fields;
    std::vector<TField*> m_ownFields;  // made by the dataset (also in m_fields); deleted on Close

    TDataSetState m_state = dsInactive;
    std::unique_ptr<db::RecordStore> m_store;
    std::unique_ptr<db::FilterExpression> m_filterExpr;
    std::vector<db::FieldValue> m_buffer;           // the record being inserted or edited
    mutable std::vector<db::FieldValue> m_scratch;  // a record unpacked for the filter
    static constexpr std::uint32_t None = 0xFFFFFFFFu;
    std::uint32_t m_current = None;
    std::uint32_t m_beforeInsert = None;  // current record when Insert started, for Cancel
    bool m_appending = false;
    bool m_savedEof = true;
    bool m_savedBof = true;
    bool m_eof = true;
    bool m_bof = true;
};
