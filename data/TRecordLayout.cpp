/*
 * Column lists kept as data become either field objects or field definitions on a closed dataset.
 * Each of the three layouts is a static local, built on first use and then shared as a const
 * reference. Declare and DefineFields walk the same column vector in order, refuse an open dataset
 * before changing anything on it, and end by adding and activating the index when the layout has
 * one. The free functions at the end pair one layout with Declare.
 */
#include "data/TRecordLayout.h"

#include "data/DadosTextos.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TBooleanField.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TDateField.h"
#include "platform/db/TFloatField.h"
#include "platform/db/TIntegerField.h"
#include "platform/db/TStringField.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The defaults give a hidden column with no label and width 0, so a row names only what differs:
// text("IDVALE", 1) is a hidden one-character column.
TLayoutField text(const char* name, int size, const AnsiString& label = AnsiString(),
                  bool visible = false, int width = 0) {
    return {name, ftString, size, label, visible, width};
}
TLayoutField number(const char* name) {
    return {name, ftFloat, 0, AnsiString(), false, 0};
}

// Only text columns pass on their size. A type outside these five throws with the column's name,
// and Declare's catch block then removes the fields made before it.
TField* makeField(const TLayoutField& column, TComponent* owner) {
    switch (column.type) {
        case ftString:
            return new TStringField(owner, column.size);
        case ftFloat:
            return new TFloatField(owner);
        case ftDate:
            return new TDateField(owner);
        case ftBoolean:
            return new TBooleanField(owner);
        case ftInteger:
            return new TIntegerField(owner);
        default:
            throw EDatabaseError(FormatText(dados::textos::TipoInvalido, {column.name}));
    }
}

}  // namespace

TRecordLayout::TRecordLayout(std::vector<TLayoutField> fields, AnsiString indexName,
                             AnsiString indexFields)
    : m_fields(std::move(fields)),
      m_indexName(std::move(indexName)),
      m_indexFields(std::move(indexFields)) {}

// The static local is built once, so the labels go through FormatText a single time. CDFILIAL has
// a label although it stays hidden.
const TRecordLayout& TRecordLayout::RecebimentoLayout() {
    // Only the code, the name and the fiscal description are shown; the rest rides along.
    static const TRecordLayout layout(
        {
            text("CDFILIAL", 4, FormatText(dados::textos::RotuloFilial)),
            text("CDTIPORECE", 3, FormatText(dados::textos::RotuloCodigo), true),
            text("NMTIPORECE", 40, FormatText(dados::textos::RotuloNome), true),
            number("VRTAXAADMI"),
            number("VRMINCARTAO"),
            text("CDTIPOTROCO", 3),
            text("NRORDTROCO", 3),
            text("IDEMIVALE", 1),
            text("IDVALE", 1),
            text("IDDEBCLIE", 1),
            text("CDFPIMPFIS", 10),
            text("IDTIPORECE", 1),
            text("CDTPINDICE", 1),
            text("IDPERVALOR", 1),
            text("CDINDICE", 4),
            text("NRCONFTELA", 5),
            text("IDTPBUTTON", 1),
            text("NRBUTTON", 5),
            text("NRPGCONFTELA", 2),
            text("NRPGCONFTAUX", 2),
            text("IDTPBUTONAUX", 1),
            text("NRBUTTONAUX", 5),
            text("CDIDENTBUTON", 10),
            text("DSBUTTON", 40),
            number("NRCOLORTEXT"),
            number("NRCOLORBACK"),
            text("DSMESSAGEBUT", 300),
            text("DSIMAGEMBUT", 200),
            text("DSIMPFISCAL", 50, AnsiString(), true),
        },
        "idxCdTipoRece", "CDTIPORECE");
    return layout;
}

// The rows are spelled out in full because every column here is visible, while number() gives a
// hidden one.
const TRecordLayout& TRecordLayout::MoedasLayout() {
    static const TRecordLayout layout(
        {
            {"CDTIPORECE", ftString, 3, AnsiString(), true, 3},
            {"NMTIPORECE", ftString, 40, AnsiString(), true, 0},
            {"CDINDICE", ftString, 4, AnsiString(), true, 0},
            {"VRCOTACAO", ftFloat, 0, AnsiString(), true, 0},
            {"VRORIG", ftFloat, 0, AnsiString(), true, 0},
            {"DTCOTACAO", ftDate, 0, AnsiString(), true, 0},
        },
        AnsiString(), AnsiString());
    return layout;
}

// With no columns and no index, Declare returns an empty vector and leaves the dataset as it was,
// but DefineFields still clears the field definitions.
const TRecordLayout& TRecordLayout::ParametrosQlaLayout() {
    static const TRecordLayout layout({}, AnsiString(), AnsiString());
    return layout;
}

std::vector<TField*> TRecordLayout::Declare(TClientDataSet& dataSet, TComponent* owner) const {
    if (dataSet.Active())
        throw EDatabaseError(FormatText(dados::textos::TabelaAberta, {dataSet.Name()}));
    std::vector<TField*> made;
    try {
        for (const TLayoutField& column : m_fields) {
            TField* field = makeField(column, owner);
            // Recorded before the setters run, so that if SetName fails on a taken name, the catch
            // block can still delete this field.
            made.push_back(field);
            field->SetName(dataSet.Name() + column.name);
            field->SetFieldName(column.name);
            field->SetDisplayLabel(column.label);
            field->SetVisible(column.visible);
            field->SetDisplayWidth(column.displayWidth);
            // Linked last, so the dataset receives a field whose name and attributes are already
            // set.
            field->SetDataSet(&dataSet);
        }
        if (!m_indexName.empty()) {
            // A definition of this name may remain from an earlier call. It is then reused as it
            // stands, not added twice.
            if (!dataSet.IndexDefs().Find(m_indexName))
                dataSet.IndexDefs().Add(m_indexName, m_indexFields);
            dataSet.SetIndexName(m_indexName);
        }
    } catch (...) {
        // Deletes newest first, undoing the work in reverse. The vector holds plain pointers, so
        // without this loop a failed call would leave its fields behind.
        for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
        throw;
    }
    return made;
}

void TRecordLayout::DefineFields(TClientDataSet& dataSet) const {
    if (dataSet.Active())
        throw EDatabaseError(FormatText(dados::textos::TabelaAberta, {dataSet.Name()}));
    // Clearing first makes a repeated call give the same columns instead of appending a second
    // set.
    dataSet.FieldDefs().Clear();
    for (const TLayoutField& column : m_fields) {
        TFieldDef& def = dataSet.FieldDefs().Add(column.name, column.type, column.size);
        def.SetDisplayLabel(column.label);
        def.SetVisible(column.visible);
        def.SetDisplayWidth(column.displayWidth);
    }
    if (!m_indexName.empty()) {
        if (!dataSet.IndexDefs().Find(m_indexName))
            dataSet.IndexDefs().Add(m_indexName, m_indexFields);
        dataSet.SetIndexName(m_indexName);
    }
}

// The returned vector can be dropped because the fields belong to `owner`.
void DeclareRecebimentoFields(TClientDataSet& dataSet, TComponent* owner) {
    TRecordLayout::RecebimentoLayout().Declare(dataSet, owner);
}

void DeclareMoedasFields(TClientDataSet& dataSet, TComponent* owner) {
    TRecordLayout::MoedasLayout().Declare(dataSet, owner);
}
