// Reads and writes of the field kinds: conversions, the day kept by a date, sizes.
#include <gtest/gtest.h>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TBooleanField.h"
#include "platform/db/TIntegerField.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/EConvertError.h"
#include "tests/platform/db/DbFixtures.h"

using dbtest::PtBrSettings;
using dbtest::RateTable;

namespace {

// Checks how each kind of field stores a value and converts it to the other types. This struct
// builds a table with one field per kind from definitions and leaves a record in insertion, so a
// test can write at once; the definitions must be added before CreateDataSet, which makes the
// fields from them. Tests that need a size limit or a date use RateTable instead and start the
// record themselves. Number and date texts depend on global settings, which PtBrSettings fixes and
// puts back.
struct AllKinds {
    TClientDataSet ds{nullptr};
    AllKinds() {
        ds.SetName("cdsTipos");
        ds.FieldDefs().Add("TEXTO", ftString, 10);
        ds.FieldDefs().Add("NUMERO", ftFloat);
        ds.FieldDefs().Add("INTEIRO", ftInteger);
        ds.FieldDefs().Add("DIA", ftDate);
        ds.FieldDefs().Add("LOGICO", ftBoolean);
        ds.CreateDataSet();
        ds.Append();
    }
    TField& f(const char* name) { return ds.FieldByName(name); }
};

}  // namespace

TEST(FieldValues, NeverWrittenReadsEmptyInEveryKind) {
    AllKinds t;
    // The first pass reads the record still being inserted and ends by posting it, so the second
    // reads the same nulls from the stored record.
    for (bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted" : "being inserted");
        for (const char* name : {"TEXTO", "NUMERO", "INTEIRO", "DIA", "LOGICO"}) {
            EXPECT_TRUE(t.f(name).IsNull()) << name;
            EXPECT_EQ(t.f(name).AsString(), "") << name;
        }
        EXPECT_EQ(t.f("NUMERO").AsFloat(), 0.0);
        EXPECT_EQ(t.f("INTEIRO").AsInteger(), 0);
        EXPECT_EQ(t.f("DIA").AsDateTime(), 0.0);
        EXPECT_FALSE(t.f("LOGICO").AsBoolean());
        // An empty text counts as zero or false; text that is present but is no number, such as
        // "abc", raises EConvertError.
        EXPECT_EQ(t.f("TEXTO").AsFloat(), 0.0);
        EXPECT_FALSE(t.f("TEXTO").AsBoolean());
        // A conversion that the kind lacks fails even on an empty field.
        EXPECT_THROW(t.f("LOGICO").AsFloat(), EDatabaseError);
        t.ds.Post();
    }
}

TEST(FieldValues, DateKeepsTheDayAlone) {
    PtBrSettings pt;
    RateTable t;
    t.ds->CreateDataSet();
    t.ds->Insert();
    // The fraction is the time of day, 0.75 being 18:00; what is read back is the bare day.
    const TDateTime afternoon = EncodeDate(2024, 3, 15) + 0.75;
    t.day->SetAsDateTime(afternoon);
    t.ds->Post();
    EXPECT_EQ(t.day->AsDateTime(), EncodeDate(2024, 3, 15));
    EXPECT_EQ(t.day->AsString(), "15/03/2024");
    EXPECT_EQ(t.day->AsFloat(), EncodeDate(2024, 3, 15));
    t.ds->Edit();
    // Year-first text is read although the short format is dd/mm/yyyy.
    t.day->SetAsString("2024-12-31");
    EXPECT_EQ(t.day->AsDateTime(), EncodeDate(2024, 12, 31));
    // Day first, as the format says: 1 February, not 2 January.
    t.day->SetAsString("01/02/2025");
    EXPECT_EQ(t.day->AsDateTime(), EncodeDate(2025, 2, 1));
    // The two failures differ in type: text that is no date is a conversion error, a number beyond
    // the range of dates a database error.
    EXPECT_THROW(t.day->SetAsString("31/02/2025"), EConvertError);
    EXPECT_THROW(t.day->SetAsDateTime(1e12), EDatabaseError);
}

TEST(FieldValues, ConversionsBetweenKinds) {
    PtBrSettings pt;
    AllKinds t;
    // Relies on the decimal comma set by PtBrSettings.
    t.f("TEXTO").SetAsString("12,5");
    EXPECT_EQ(t.f("TEXTO").AsFloat(), 12.5);
    t.f("TEXTO").SetAsFloat(0.25);
    EXPECT_EQ(t.f("TEXTO").AsString(), "0,25");
    t.f("TEXTO").SetAsString("abc");
    EXPECT_THROW(t.f("TEXTO").AsFloat(), EConvertError);
    t.f("TEXTO").SetAsString("Sim");
    EXPECT_TRUE(t.f("TEXTO").AsBoolean());

    t.f("NUMERO").SetAsString("6,25");
    EXPECT_EQ(t.f("NUMERO").AsFloat(), 6.25);
    EXPECT_EQ(t.f("NUMERO").AsString(), "6,25");
    // Writing an empty text clears the field to null, which IsNull can tell from a stored zero.
    t.f("NUMERO").SetAsString("");
    EXPECT_TRUE(t.f("NUMERO").IsNull());
    EXPECT_THROW(t.f("NUMERO").SetAsString("6.25.1"), EConvertError);
    EXPECT_THROW(t.f("NUMERO").AsBoolean(), EDatabaseError);

    t.f("INTEIRO").SetAsFloat(2.5);
    // The half is rounded up to 3; rounding to even would give 2.
    EXPECT_EQ(t.f("INTEIRO").AsInteger(), 3);
    t.f("INTEIRO").SetAsString("-7");
    EXPECT_EQ(t.f("INTEIRO").AsString(), "-7");
    EXPECT_THROW(t.f("INTEIRO").SetAsFloat(1e300), EDatabaseError);

    t.f("LOGICO").SetAsString("true");
    EXPECT_EQ(t.f("LOGICO").AsString(), "True");
    t.f("LOGICO").SetAsString("N");
    EXPECT_FALSE(t.f("LOGICO").AsBoolean());
    // A false that was written is a value, unlike the null of a field never written, though
    // AsBoolean reads both as false.
    EXPECT_FALSE(t.f("LOGICO").IsNull());
    EXPECT_THROW(t.f("LOGICO").SetAsString("talvez"), EConvertError);
    EXPECT_THROW(t.f("LOGICO").SetAsFloat(1), EDatabaseError);
}

TEST(FieldValues, TextLongerThanTheFieldIsRefusedWhole) {
    RateTable t;
    t.ds->CreateDataSet();
    t.ds->Insert();
    const AnsiString forty(40, 'N');
    t.name->SetAsString(forty);
    EXPECT_EQ(t.name->AsString(), forty);
    try {
        // One character over the limit is refused outright; nothing is cut to 40 and stored.
        t.name->SetAsString(forty + "X");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
                  "cdsMoedas: O texto para o campo 'NMTIPORECE' tem 41 caracteres, mais que os 40 "
                  "do campo");
    }
    EXPECT_EQ(t.name->AsString(), forty);  // the earlier value stays
    // Two characters fit easily, so the refusal comes from the byte and not from the length.
    EXPECT_THROW(t.name->SetAsString("a\x81"),
                 EDatabaseError);  // a byte that 1252 leaves undefined
}

TEST(FieldAttributes, DefaultsAndLimits) {
    RateTable t;
    EXPECT_EQ(t.name->DisplayLabel(), "NMTIPORECE");
    // The default width of a text field is its size, 40; the number field has no size and gives
    // 10.
    EXPECT_EQ(t.name->DisplayWidth(), 40);
    EXPECT_EQ(t.rate->DisplayWidth(), 10);
    t.name->SetDisplayLabel("Nome");
    t.name->SetDisplayWidth(12);
    EXPECT_EQ(t.name->DisplayLabel(), "Nome");
    EXPECT_EQ(t.name->DisplayWidth(), 12);
    EXPECT_THROW(t.name->SetDisplayWidth(-1), EDatabaseError);
    EXPECT_THROW(TStringField(nullptr, 0), EDatabaseError);
    t.ds->CreateDataSet();
    // Size and name are fixed while the table is open, since its records were laid out by them.
    EXPECT_THROW(t.name->SetSize(50), EDatabaseError);
    EXPECT_THROW(t.name->SetFieldName("OUTRO"), EDatabaseError);
    // Positions count from 0 in the order in which the fixture attached the fields: code, then
    // name.
    EXPECT_EQ(t.name->Index(), 1);
}
