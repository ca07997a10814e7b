// The walk, the order that inserts and the index give, and the life of a dataset.
#include <gtest/gtest.h>

#include "platform/db/EDatabaseError.h"
#include "tests/platform/db/DbFixtures.h"

using dbtest::RateTable;
using Codes = std::vector<AnsiString>;

// Drives a client dataset through the RateTable fixture and checks where records land, which one
// is current and what closing leaves behind. A dataset is created, records are inserted or
// appended and then posted, and Walk reads the codes from First to Eof. Walk moves the cursor and
// ends on the last record, so a later insert goes in front of that one. Two orders exist side by
// side: the placement order that inserts build, and the index order that can be switched on over
// it.
TEST(DataSetOrder, InsertBeforeCurrentGivesTheReverseOrder) {
    RateTable t;
    t.ds->CreateDataSet();
    t.InsertCodes({"001", "004", "009"});
    // Each posted record stays current, so the next goes in front of it.
    EXPECT_EQ(t.code->AsString(), "009");
    EXPECT_EQ(t.Walk(), (Codes{"009", "004", "001"}));
    EXPECT_EQ(t.ds->RecordCount(), 3);
}

TEST(DataSetOrder, InsertAndAppendRelativeToTheCurrentRecord) {
    RateTable t;
    t.ds->CreateDataSet();
    t.InsertCodes({"B"});
    // Append ignores the current record and goes to the end, giving B, D; the two inserts that
    // follow depend on where the cursor is put first.
    t.ds->Append();
    t.code->SetAsString("D");
    t.ds->Post();
    EXPECT_EQ(t.code->AsString(), "D");
    t.ds->First();
    t.ds->Next();          // on D
    t.InsertCodes({"C"});  // in front of D
    t.ds->First();
    t.InsertCodes({"A"});  // in front of B
    EXPECT_EQ(t.Walk(), (Codes{"A", "B", "C", "D"}));
}

TEST(DataSetOrder, InsertAtEofGoesBeforeTheLastRecord) {
    // At Eof the current record is still the last one.
    RateTable t;
    t.ds->CreateDataSet();
    t.InsertCodes({"2", "1"});
    t.ds->First();
    t.ds->Next();
    // The first Next reaches the last record; it takes this second one, which cannot move, to set
    // Eof.
    t.ds->Next();
    ASSERT_TRUE(t.ds->Eof());
    EXPECT_EQ(t.code->AsString(), "2");
    t.InsertCodes({"X"});
    EXPECT_EQ(t.Walk(), (Codes{"1", "X", "2"}));
}

TEST(DataSetOrder, IndexOrdersByTextNotByNumber) {
    RateTable t;
    // The index is defined and selected before the table is created, so the records are ordered
    // from the first post on.
    t.ds->IndexDefs().Add("idxCdTipoRece", "CDTIPORECE");
    t.ds->SetIndexName("idxCdTipoRece");
    t.ds->CreateDataSet();
    t.InsertCodes({"2", "10", "001", "9", "10"});
    // Compared character by character, "10" comes before "2", and the duplicate key is kept.
    EXPECT_EQ(t.Walk(), (Codes{"001", "10", "10", "2", "9"}));
    // Editing a key moves the record to its new place, and it stays current.
    t.ds->First();
    t.ds->Edit();
    t.code->SetAsString("99");
    t.ds->Post();
    EXPECT_EQ(t.code->AsString(), "99");
    EXPECT_EQ(t.Walk(), (Codes{"10", "10", "2", "9", "99"}));
    // Bytes above 127 sort after ASCII, as code page 1252 bytes do.
    t.InsertCodes({"\xC9"});
    EXPECT_EQ(t.Walk().back(), "\xC9");
    // Without the index, the order of placement comes back.
    t.ds->SetIndexName("");
    // Inserting in front of the current record gave 10, 9, 001, 10, 2. The edit turned 001 into 99
    // without moving it in this order, and the walk before the last insert ended on 99, so the new
    // record was placed in front of it.
    EXPECT_EQ(t.Walk(), (Codes{"10", "9", "\xC9", "99", "10", "2"}));
}

TEST(DataSetOrder, EmptyKeysComeFirstAndEqualKeysKeepTheirOrder) {
    RateTable t;
    t.ds->IndexDefs().Add("byCode", "CDTIPORECE");
    t.ds->SetIndexName("byCode");
    t.ds->CreateDataSet();
    for (const char* n : {"first", "second", "third"}) {
        t.ds->Append();
        t.code->SetAsString("A");
        t.name->SetAsString(n);
        t.ds->Post();
    }
    // The code is left unwritten and the record is appended last, so coming first can only be the
    // work of the index.
    t.ds->Append();
    t.name->SetAsString("nocode");
    t.ds->Post();
    std::vector<AnsiString> names;
    // Walk would show the same code three times; the names tell the equal keys apart.
    for (t.ds->First(); !t.ds->Eof(); t.ds->Next()) names.push_back(t.name->AsString());
    EXPECT_EQ(names, (Codes{"nocode", "first", "second", "third"}));
}

TEST(DataSetWalk, EmptyTableReadsEmptyAndEditKeepsThePlace) {
    RateTable t;
    t.ds->CreateDataSet();
    EXPECT_TRUE(t.ds->IsEmpty());
    t.ds->First();
    EXPECT_TRUE(t.ds->Eof());
    // An empty table is at both ends at once, and reading a field there gives the empty value of
    // its kind instead of an error.
    EXPECT_TRUE(t.ds->Bof());
    EXPECT_EQ(t.code->AsString(), "");
    EXPECT_EQ(t.rate->AsFloat(), 0.0);
    EXPECT_TRUE(t.code->IsNull());

    t.InsertCodes({"3", "2", "1"});
    t.ds->First();
    t.ds->Next();
    t.ds->Edit();
    t.rate->SetAsFloat(6.25);
    t.ds->Post();
    // Posting an edit must not move the cursor: it stays on 2, so Next arrives at 3.
    EXPECT_EQ(t.code->AsString(), "2");
    t.ds->Next();
    EXPECT_EQ(t.code->AsString(), "3");
    t.ds->First();
    t.ds->Next();
    EXPECT_EQ(t.rate->AsFloat(), 6.25);
}

TEST(DataSetWalk, CancelDropsTheNewRecordAndTheEdit) {
    RateTable t;
    t.ds->CreateDataSet();
    t.InsertCodes({"A"});
    t.ds->Insert();
    t.code->SetAsString("B");
    EXPECT_EQ(t.ds->State(), dsInsert);
    // Cancelling an insert goes back to the record that was current before it; cancelling an edit
    // brings back the old value.
    t.ds->Cancel();
    EXPECT_EQ(t.code->AsString(), "A");
    t.ds->Edit();
    t.code->SetAsString("Z");
    t.ds->Cancel();
    EXPECT_EQ(t.Walk(), (Codes{"A"}));
}

TEST(DataSetWalk, NavigationAndInsertPostAPendingRecord) {
    RateTable t;
    t.ds->CreateDataSet();
    t.ds->Insert();
    t.code->SetAsString("A");
    // The implied post leaves A current, so B is placed in front of it.
    t.ds->Insert();  // posts A first
    t.code->SetAsString("B");
    t.ds->First();  // posts B
    EXPECT_EQ(t.ds->State(), dsBrowse);
    EXPECT_EQ(t.Walk(), (Codes{"B", "A"}));
}

TEST(DataSetLife, CloseDiscardsAndOpenWantsContent) {
    RateTable t;
    t.ds->CreateDataSet();
    EXPECT_THROW(t.ds->CreateDataSet(), EDatabaseError);
    t.InsertCodes({"A"});
    t.ds->Close();
    EXPECT_FALSE(t.ds->Active());
    EXPECT_EQ(t.ds->RecordCount(), 0);
    // Open needs content to show, and Close has thrown it away; only CreateDataSet starts again,
    // with an empty table.
    EXPECT_THROW(t.ds->Open(), EDatabaseError);
    EXPECT_THROW(t.code->AsString(), EDatabaseError);
    t.ds->CreateDataSet();
    EXPECT_TRUE(t.ds->IsEmpty());
}

TEST(DataSetLife, FieldsFromDefinitionsBelongToTheDataSet) {
    TClientDataSet ds(nullptr);
    EXPECT_THROW(ds.CreateDataSet(), EDatabaseError);  // no fields at all
    ds.FieldDefs().Add("IDESQUEMA", ftString, 10);
    ds.FieldDefs().Add("DisplayOK", ftBoolean);
    // Field names are unique without regard to case, and a string field needs a size of at least
    // 1.
    EXPECT_THROW(ds.FieldDefs().Add("idesquema", ftString, 5), EDatabaseError);
    EXPECT_THROW(ds.FieldDefs().Add("X", ftString, 0), EDatabaseError);
    ds.CreateDataSet();
    ASSERT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(ds.Fields(1).FieldName(), "DisplayOK");
    EXPECT_EQ(&ds.FieldByName("displayok"), &ds.Fields(1));
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 0);  // made by the dataset, gone with its content
}

TEST(DataSetLife, ErrorsNameTheFieldAndTheDataSet) {
    RateTable t;
    t.ds->CreateDataSet();
    try {
        t.ds->FieldByName("VRORIG");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "cdsMoedas: Campo 'VRORIG' n\xE3o encontrado");
    }
    // FindField answers null for an unknown name, where FieldByName throws.
    EXPECT_EQ(t.ds->FindField("VRORIG"), nullptr);
    try {
        t.code->SetAsString("X");  // not editing
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "cdsMoedas: O campo 'CDTIPORECE' s\xF3 pode ser alterado em edi\xE7\xE3o ou "
                  "inser\xE7\xE3o");
    }
    TClientDataSet other(nullptr);
    // Neither the unknown field nor, further down, the unknown index name is refused when it is
    // set; both are checked in CreateDataSet, which then leaves the dataset closed.
    other.IndexDefs().Add("idx", "NOPE");
    other.FieldDefs().Add("A", ftString, 1);
    other.SetIndexName("idx");
    EXPECT_THROW(other.CreateDataSet(), EDatabaseError);
    EXPECT_FALSE(other.Active());
    other.SetIndexName("missing");
    EXPECT_THROW(other.CreateDataSet(), EDatabaseError);
}

TEST(DataSetLife, DeclaredFieldsAndTheirOwnerDieInAnyOrder) {
    {
        auto owner = std::make_unique<TComponent>(nullptr);
        auto* field = new TStringField(owner.get(), 3);
        auto* ds = new TClientDataSet(owner.get());  // created after the field: destroyed first
        field->SetFieldName("A");
        field->SetDataSet(ds);
        ds->CreateDataSet();
        // The dataset goes first here, so the field's destructor runs when its dataset no longer
        // exists and must not reach for it.
        owner.reset();
    }
    RateTable t;
    t.ds->CreateDataSet();
    t.InsertCodes({"A"});
    // The owner has to forget the field as well, or it would be deleted again with the table.
    // t.rate dangles from here on and is not used.
    delete t.rate;  // a declared field that goes away closes the table
    EXPECT_FALSE(t.ds->Active());
    EXPECT_EQ(t.ds->FieldCount(), 3);
    // The three fields that remain are enough to create the table anew.
    t.ds->CreateDataSet();
    EXPECT_THROW(t.code->SetDataSet(nullptr), EDatabaseError);  // not while the table is open
    // The refused call changes nothing: the field is still attached.
    EXPECT_EQ(t.code->DataSet(), t.ds);
}
