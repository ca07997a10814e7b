/*
 * Builds a one-table packet in memory. The layout defines the columns, Alter may drop or retype
 * one of them, and only then is the data set created and filled, one posted record per payment
 * type. The result is the table's Data.
 */
#include "tests/support/PaymentPacket.h"

#include "data/TRecordLayout.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/TFieldDefs.h"

namespace {

// The layout's definitions with one column left out or declared with another type.
void Alter(TFieldDefs& defs, const PacketColumns& columns) {
    std::vector<TFieldDef> kept;
    for (int i = 0; i < defs.Count(); ++i) {
        const TFieldDef& d = defs.Items(i);
        if (d.Name() == columns.without) continue;
        // A text column becomes a float of size 0, and a column of any other type becomes a text
        // of 10.
        if (d.Name() == columns.retyped)
            kept.emplace_back(d.Name(), d.DataType() == ftString ? ftFloat : ftString,
                              d.DataType() == ftString ? 0 : 10);
        else
            kept.push_back(d);
    }
    defs.Clear();
    // The assignment after Add carries over whatever else the definition holds beyond name, type
    // and size.
    for (const TFieldDef& d : kept) defs.Add(d.Name(), d.DataType(), d.Size()) = d;
}

}  // namespace

OleVariant PaymentTypePacket(const std::vector<PaymentType>& types, const PacketColumns& columns) {
    TClientDataSet table(nullptr);
    TRecordLayout::RecebimentoLayout().DefineFields(table);
    if (!columns.without.empty() || !columns.retyped.empty()) Alter(table.FieldDefs(), columns);
    table.CreateDataSet();
    for (const PaymentType& t : types) {
        table.Append();
        table.FieldByName("CDFILIAL").SetAsString("0001");
        table.FieldByName("CDTIPORECE").SetAsString(t.code);
        table.FieldByName("NMTIPORECE").SetAsString(t.name);
        table.FieldByName("IDTIPORECE").SetAsString(t.kind);
        // An empty index is not written, so the field stays null.
        if (TField* index = table.FindField("CDINDICE"); index && !t.index.empty())
            index->SetAsString(t.index);
        table.Post();
    }
    return table.Data();
}
