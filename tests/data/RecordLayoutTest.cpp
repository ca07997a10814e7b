// The module's three record layouts, declared on datasets the way the capture form does it.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "data/TRecordLayout.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TClientDataSet.h"
#include "platform/db/TField.h"
#include "platform/rtl/DateUtils.h"
#include "tests/support/ReferenceSnapshot.h"

namespace {

using Names = std::vector<AnsiString>;

// Member order matters: owner is built first because the initialisers of the three datasets call
// named(), which hands owner.get() to each new dataset. The dataset pointers are plain pointers
// and nothing here deletes them.
struct Form {
    std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
    TClientDataSet* cdsRecebimento = named("cdsRecebimento");
    TClientDataSet* cdsMoedas = named("cdsMoedas");
    TClientDataSet* cdsParametrosQla = named("cdsParametrosQla");

    TClientDataSet* named(const char* name) {
        auto* ds = new TClientDataSet(owner.get());
        ds->SetName(name);
        return ds;
    }
    // cdsParametrosQla gets no declaration here, so it stays without fields until a packet is
    // loaded into it.
    Form() {
        DeclareRecebimentoFields(*cdsRecebimento, owner.get());
        DeclareMoedasFields(*cdsMoedas, owner.get());
    }
};

// A payment-type packet as the host builds it: every column of the layout, some records.
OleVariant paymentTypes(const std::vector<std::pair<const char*, const char*>>& codeAndKind) {
    TClientDataSet ds(nullptr);
    // The columns have to be defined before CreateDataSet, which builds the table from them.
    TRecordLayout::RecebimentoLayout().DefineFields(ds);
    ds.CreateDataSet();
    for (const auto& [code, kind] : codeAndKind) {
        ds.Append();
        ds.FieldByName("CDTIPORECE").SetAsString(code);
        ds.FieldByName("IDTIPORECE").SetAsString(kind);
        ds.FieldByName("NMTIPORECE").SetAsString(AnsiString("MOEDA ") + code);
        // 300 characters make the message long enough to show a truncated copy when a test reads
        // it back.
        ds.FieldByName("DSMESSAGEBUT").SetAsString(AnsiString(300, 'm'));
        ds.Post();
    }
    return ds.Data();
}

}  // namespace

// What the module and its host exchange: the columns of the payment-type table and of the rate
// table as the form declares them (name, type, size, label, shown or not, display width, the
// field component's name) and their indexes, against the committed reference
// tests/data/reference/layouts.json (refreshed as tests/README.md says). Every field belongs to
// the form and is found by its component name.
TEST(RecordLayouts, TheDeclaredTablesMatchTheirReference) {
    Form form;
    nlohmann::json tables;
    for (TClientDataSet* ds : {form.cdsRecebimento, form.cdsMoedas}) {
        nlohmann::json columns = nlohmann::json::array();
        for (int i = 0; i < ds->FieldCount(); ++i) {
            // A reference, not a copy: the lookup by component name below compares addresses, so
            // it proves that the owner finds this very field object.
            const TField& f = ds->Fields(i);
            SCOPED_TRACE(f.FieldName());
            EXPECT_EQ(f.Owner(), form.owner.get());
            EXPECT_EQ(form.owner->FindComponent(f.Name()), &f);
            // The label is converted to UTF-8 because dump() throws on text that is not valid
            // UTF-8.
            columns.push_back({{"name", f.FieldName()},
                               {"type", FieldTypeName(f.DataType())},
                               {"size", f.Size()},
                               {"label", AnsiToUtf8(f.DisplayLabel())},
                               {"visible", f.Visible()},
                               {"displayWidth", f.DisplayWidth()},
                               {"component", f.Name()}});
        }
        // Tables are keyed by dataset name and the JSON object sorts its keys, so the order of the
        // loop does not affect the comparison. The columns are an array, so their order does.
        tables[ds->Name()] = {{"columns", columns}, {"index", ds->IndexName()}};
    }
    EXPECT_TRUE(referencesnapshot::MatchesReferenceTree(COT_SOURCE_DIR "/tests/data/reference",
                                                        "layouts", tables.dump()));
}

// Codes compare as text, not as numbers: "001" comes before "10" and "10" before "2", although the
// packet holds them as 2, 10, 3, 001. Code "3" has kind "1" and is dropped by the filter.
TEST(RecordLayouts, PaymentTypePacketWalksInCodeTextOrderUnderTheFilter) {
    Form form;
    TClientDataSet& ds = *form.cdsRecebimento;
    ds.CreateDataSet();
    ds.SetData(paymentTypes({{"2", "6"}, {"10", "6"}, {"3", "1"}, {"001", "6"}}));
    ds.SetFilter("IDTIPORECE = '6'");
    ds.SetFiltered(true);
    Names walk;
    for (ds.First(); !ds.Eof(); ds.Next()) walk.push_back(ds.FieldByName("CDTIPORECE").AsString());
    EXPECT_EQ(walk, (Names{"001", "10", "2"}));
    // The walk ended at Eof, so the cursor goes back to "001" before a field is read.
    ds.First();
    EXPECT_EQ(ds.FieldByName("DSMESSAGEBUT").AsString(), AnsiString(300, 'm'));
}

TEST(RecordLayouts, PaymentTypePacketWithoutACodeFieldIsRefused) {
    TClientDataSet other(nullptr);
    TRecordLayout::RecebimentoLayout().DefineFields(other);
    // The column keeps its name but is 4 characters wide where the form's field expects 3. It is
    // replaced before CreateDataSet so that the packet itself carries the wrong width.
    other.FieldDefs().Items(1) = TFieldDef("CDTIPORECE", ftString, 4);
    other.CreateDataSet();
    Form form;
    try {
        form.cdsRecebimento->SetData(other.Data());
        // FAIL() records the failure and returns from the test, so the handler below sees only
        // what SetData throws.
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "cdsRecebimento: Campo 'CDTIPORECE' do pacote de dados: esperado texto de 3 "
                  "caracteres, "
                  "encontrado texto de 4 caracteres");
    }
}

TEST(RecordLayouts, TheRateTableFilledAsTheListBuildFillsIt) {
    Form form;
    TClientDataSet& ds = *form.cdsMoedas;
    // As the list build fills it: inserted before the current record, VRORIG never written.
    ds.CreateDataSet();
    // The fraction 0.6 of a day is 14:24. The walk below expects the bare date, which shows that
    // the field drops the time.
    const TDateTime now = EncodeDate(2024, 6, 1) + 0.6;
    for (const char* code : {"001", "004", "009"}) {
        // Each Insert lands before the record posted last: 001, then 004 before it, then 009
        // before that, so the walk reads 009, 004, 001.
        ds.Insert();
        ds.FieldByName("CDTIPORECE").SetAsString(code);
        // code[2] is the last digit, so the names are forty times '1', '4' or '9'.
        ds.FieldByName("NMTIPORECE").SetAsString(AnsiString(40, code[2]));
        ds.FieldByName("VRCOTACAO").SetAsFloat(0);
        ds.FieldByName("DTCOTACAO").SetAsDateTime(now);
        ds.Post();
    }
    Names walk;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        walk.push_back(ds.FieldByName("CDTIPORECE").AsString());
        EXPECT_EQ(ds.FieldByName("VRORIG").AsFloat(), 0.0);
        EXPECT_EQ(ds.FieldByName("DTCOTACAO").AsDateTime(), EncodeDate(2024, 6, 1));
        EXPECT_EQ(ds.FieldByName("NMTIPORECE").AsString().size(), 40u);
    }
    EXPECT_EQ(walk, (Names{"009", "004", "001"}));
}

TEST(RecordLayouts, ParametersTableTakesItsFieldsFromTheFile) {
    // An empty layout means the form has no column types of its own to hold the packet against;
    // the three columns defined next come from the packet alone.
    EXPECT_TRUE(TRecordLayout::ParametrosQlaLayout().Fields().empty());
    TClientDataSet params(nullptr);
    params.FieldDefs().Add("DisplayOK", ftBoolean);
    params.FieldDefs().Add("IDTIPODISP", ftString, 2);
    params.FieldDefs().Add("IDESQUEMA", ftString, 20);
    params.CreateDataSet();
    // IDTIPODISP is left unwritten in this record, and the form's copy has to read it as an empty
    // string.
    params.Append();
    params.FieldByName("DisplayOK").SetAsBoolean(true);
    params.FieldByName("IDESQUEMA").SetAsString("VERDE");
    params.Post();

    Form form;
    form.cdsParametrosQla->SetData(params.Data());
    EXPECT_TRUE(form.cdsParametrosQla->FieldByName("DisplayOK").AsBoolean());
    EXPECT_EQ(form.cdsParametrosQla->FieldByName("IDTIPODISP").AsString(), "");
    EXPECT_EQ(form.cdsParametrosQla->FieldByName("IDESQUEMA").AsString(), "VERDE");
}

TEST(RecordLayouts, DeclaringTwiceOrOnAnOpenTableFails) {
    Form form;
    EXPECT_ANY_THROW(DeclareMoedasFields(*form.cdsMoedas, form.owner.get()));  // names taken
    // The refused second declaration must leave the table as the first one made it, with six
    // fields and no partial additions.
    EXPECT_EQ(form.cdsMoedas->FieldCount(), 6);
    // A separate dataset with one column of its own, opened by CreateDataSet. The declaration on
    // it must fail with EDatabaseError, while the check above accepts any exception.
    TClientDataSet open(nullptr);
    open.FieldDefs().Add("A", ftString, 1);
    open.CreateDataSet();
    EXPECT_THROW(DeclareMoedasFields(open, form.owner.get()), EDatabaseError);
}
