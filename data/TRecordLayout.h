#pragma once
// The record layouts of the module's three tables, as data: the columns with their types, sizes
// and display attributes, and the active index. The module declares them on its datasets; the
// host program and cdstool build packets and files of the same shape from them.
//
//   RecebimentoLayout()    the payment-type record: 29 columns, index idxCdTipoRece on
//                          CDTIPORECE, active
//   MoedasLayout()         the currency-rate record: 6 columns, no index
//   ParametrosQlaLayout()  the parameters record: no columns (the table takes them from its file)
#include <vector>

#include "platform/db/TFieldType.h"
#include "platform/rtl/AnsiString.h"

class TClientDataSet;
class TComponent;
class TField;

struct TLayoutField {
    AnsiString name;
    TFieldType type;
    int size;          // characters of a text column; 0 for the others
    AnsiString label;  // 1252; empty: the column's name
    bool visible;
    int displayWidth;  // 0: the field's default
};

class TRecordLayout {
public:
    static const TRecordLayout& RecebimentoLayout();
    static const TRecordLayout& MoedasLayout();
    static const TRecordLayout& ParametrosQlaLayout();

    const std::vector<TLayoutField>& Fields() const noexcept { return m_fields; }
    // Empty when the layout has no index.
    const AnsiString& IndexName() const noexcept { return m_indexName; }
    const AnsiString& IndexFields() const noexcept { return m_indexFields; }

    // Declares the layout on a closed dataset: one field object per column, owned by `owner`,
    // named after the dataset and the column ("cdsMoedasVRCOTACAO"), linked to the dataset, in
    // column order; and the index, made the active one. Returns the field objects in column
    // order. EDatabaseError when the dataset is open; EComponentError when a name is taken.
    std::vector<TField*> Declare(TClientDataSet& dataSet, TComponent* owner) const;
    // Gives a closed dataset without declared fields the layout as field definitions and the
    // index: for a table built without a form (the host program, tools).
    void DefineFields(TClientDataSet& dataSet) const;

private:
    TRecordLayout(std::vector<TLayoutField> fields, AnsiString indexName, AnsiString indexFields);

    std::vector<TLayoutField> m_fields;
    AnsiString m_indexName;
    AnsiString m_indexFields;
};

// The module's own names for the declarations, one per table.
void DeclareRecebimentoFields(TClientDataSet& dataSet, TComponent* owner);
void DeclareMoedasFields(TClientDataSet& dataSet, TComponent* owner);

// The rate table's file, in the host's folder: the module saves it, the host reads it back.
inline constexpr const char* ArquivoMoedas = "cdsMoedas.cds";
