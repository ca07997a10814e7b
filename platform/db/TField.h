#pragma once
// A column of a dataset, as an object: declared on a form (owned by the form, linked to its
// dataset with SetDataSet, named after the dataset and the column: "cdsMoedasVRCOTACAO") or made
// by the dataset itself from its field definitions or from a data packet (owned by the dataset).
//
// Reads and writes go to the dataset's current record: while the dataset edits or inserts, to
// the record being edited. A field that holds nothing (never written, or cleared) reads as "",
// 0, false or day 0 whatever its type. Conversions: a text read as a
// number is parsed with DecimalSeparator, a number read as text is formatted with it; a
// conversion that the type does not have is an EDatabaseError naming the field; a text that is
// not a number or date is an EConvertError.
//
// Hazard: a field belongs to one dataset; its position there (Index) is fixed while the dataset
// is open, and its name, size and dataset cannot change then.
#include <cstdint>

#include "platform/classes/TComponent.h"
#include "platform/db/TFieldType.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/DateUtils.h"

class TClientDataSet;

class TField : public TComponent {
public:
    ~TField() override;

    TFieldType DataType() const noexcept { return m_dataType; }
    const AnsiString& FieldName() const noexcept { return m_fieldName; }
    void SetFieldName(const AnsiString& name);
    // Characters of a text field; 0 for every other type.
    int Size() const noexcept { return m_size; }

    // The label shown for the column; the field name when none was set.
    const AnsiString& DisplayLabel() const noexcept;
    void SetDisplayLabel(const AnsiString& label) { m_displayLabel = label; }
    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible) noexcept { m_visible = visible; }
    // Characters shown; when none was set, the size of a text field, else a default of the type.
    int DisplayWidth() const noexcept;
    void SetDisplayWidth(int width);

    TClientDataSet* DataSet() const noexcept { return m_dataSet; }
    // Links the field to a dataset (nullptr unlinks it). EDatabaseError when either dataset is
    // open or when the new one already has a field of that name.
    void SetDataSet(TClientDataSet* dataSet);
    // The field's position in its dataset, from 0; -1 when it has none.
    int Index() const noexcept;

    bool IsNull() const;
    void Clear();

    AnsiString AsString() const;
    void SetAsString(const AnsiString& value);
    double AsFloat() const;
    void SetAsFloat(double value);
    std::int64_t AsInteger() const;
    void SetAsInteger(std::int64_t value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);

protected:
    TField(TComponent* owner, TFieldType type, int size);
    void setSize(int size);

private:
    friend class TClientDataSet;

    TFieldType m_dataType;
    int m_size = 0;
    AnsiString m_fieldName;
    AnsiString m_displayLabel;
    bool m_visible = true;
    int m_displayWidth = 0;  // 0: the default
    TClientDataSet* m_dataSet = nullptr;
    int m_index = -1;  // kept by the dataset
};
