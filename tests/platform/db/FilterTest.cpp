// Filter expressions: what they select, how walks see them, and the errors of bad ones.
#include <gtest/gtest.h>

#include "platform/db/EDatabaseError.h"
#include "platform/db/FilterExpression.h"
#include "platform/rtl/DateUtils.h"
#include "tests/platform/db/DbFixtures.h"

using Codes = std::vector<AnsiString>;

namespace {

// Payment types: code, kind, rate, name. The kind "6" marks a foreign currency.
struct PaymentTypes {
    TClientDataSet ds{nullptr};
    // The field and index definitions are in place before CreateDataSet builds the table from
    // them. The records go in out of code order, so a walk in index order can be told from one in
    // the order of insertion. Codes are text: the index gives 001, 10, 2, 5, 9, not 2, 5, 9, 10.
    PaymentTypes() {
        ds.SetName("cdsRecebimento");
        ds.FieldDefs().Add("CDTIPORECE", ftString, 3);
        ds.FieldDefs().Add("IDTIPORECE", ftString, 1);
        ds.FieldDefs().Add("VRTAXAADMI", ftFloat);
        ds.FieldDefs().Add("NMTIPORECE", ftString, 40);
        ds.FieldDefs().Add("DTCOTACAO", ftDate);
        ds.FieldDefs().Add("ATIVO", ftBoolean);
        ds.IndexDefs().Add("idxCdTipoRece", "CDTIPORECE");
        ds.SetIndexName("idxCdTipoRece");
        ds.CreateDataSet();
        add("9", "6", 1.5, "EURO", EncodeDate(2024, 1, 2), true);
        add("10", "1", 0, "DINHEIRO", 0, true);
        add("2", "6", 2.5, "D'\xC1VILA", EncodeDate(2024, 1, 1), false);
        add("001", "6", 0, "", 0, false);
        add("5", "", 3, "CHEQUE", 0, false);
    }
    // A fee or a day of 0 means the field is left unset, not that a zero is stored. Kind and name
    // are assigned even when they are "", and the cases below expect such a field to count as
    // empty: the name of "001" satisfies IS NULL.
    void add(const char* code, const char* kind, double fee, const char* name, TDateTime day,
             bool on) {
        ds.Append();
        ds.FieldByName("CDTIPORECE").SetAsString(code);
        ds.FieldByName("IDTIPORECE").SetAsString(kind);
        if (fee != 0) ds.FieldByName("VRTAXAADMI").SetAsFloat(fee);
        ds.FieldByName("NMTIPORECE").SetAsString(name);
        if (day != 0) ds.FieldByName("DTCOTACAO").SetAsDateTime(day);
        ds.FieldByName("ATIVO").SetAsBoolean(on);
        ds.Post();
    }
    // Moves the dataset's own cursor from the first record to Eof, so what it returns depends on
    // the filter and index in force, and the cursor is left at the end.
    Codes Walk() {
        Codes seen;
        for (ds.First(); !ds.Eof(); ds.Next())
            seen.push_back(ds.FieldByName("CDTIPORECE").AsString());
        return seen;
    }
};

}  // namespace

TEST(Filter, WalkSeesOnlyMatchingRecordsInIndexOrder) {
    PaymentTypes t;
    t.ds.SetFilter("IDTIPORECE = '6'");
    t.ds.SetFiltered(true);
    // Record "10" has kind "1" and "5" has no kind, so both drop out. The other three come in text
    // order of their codes, although "9" was added first.
    EXPECT_EQ(t.Walk(), (Codes{"001", "2", "9"}));
    EXPECT_EQ(t.ds.RecordCount(), 3);
    EXPECT_FALSE(t.ds.IsEmpty());
    // Filtering is already on here, so the new text must take effect by itself, without another
    // SetFiltered or a reopening. No record has kind "7".
    t.ds.SetFilter("IDTIPORECE = '7'");
    EXPECT_TRUE(t.ds.IsEmpty());
    t.ds.First();
    EXPECT_TRUE(t.ds.Eof());
    // With no record to stand on, a field reads as the empty text instead of raising an error or
    // showing the record last visited.
    EXPECT_EQ(t.ds.FieldByName("CDTIPORECE").AsString(), "");
    // Only the switch is turned off. The text asking for kind "7" is still set, yet all five
    // records count again.
    t.ds.SetFiltered(false);
    EXPECT_EQ(t.ds.RecordCount(), 5);
}

TEST(Filter, FilterSetBeforeOpeningComesIntoForceWithTheTable) {
    TClientDataSet ds(nullptr);
    ds.FieldDefs().Add("IDTIPORECE", ftString, 1);
    // The dataset has field definitions but no table yet, so the filter must be accepted now and
    // applied once CreateDataSet opens it. Of the three kinds posted below, "1" is stored but not
    // counted, which leaves 2.
    ds.SetFilter("IDTIPORECE = '6'");
    ds.SetFiltered(true);
    ds.CreateDataSet();
    for (const char* kind : {"6", "1", "6"}) {
        ds.Insert();
        ds.Fields(0).SetAsString(kind);
        ds.Post();
    }
    EXPECT_EQ(ds.RecordCount(), 2);
}

TEST(Filter, ExpressionsSelect) {
    const struct {
        const char* expression;
        // Codes in index order. Text compares character by character, so CDTIPORECE >= '10' AND
        // CDTIPORECE < '5' gives "10" and "2". NOT takes in the whole comparison after it: rates
        // of at least 1.5 but not of at least 3 leave 2.5 and 1.5, the records "2" and "9". An
        // unset rate compares as 0, which is why VRTAXAADMI = 0 finds "001" and "10".
        Codes expected;
    } cases[] = {
        {"idtiporece = '6' and VRTAXAADMI > 2", {"2"}},
        {"IDTIPORECE <> '6'", {"10", "5"}},
        {"IDTIPORECE = ''", {"5"}},  // an empty field compares as ""
        {"VRTAXAADMI = 0", {"001", "10"}},
        {"VRTAXAADMI >= 1.5 AND NOT VRTAXAADMI >= 3", {"2", "9"}},
        {"(CDTIPORECE < '2' OR CDTIPORECE > '9') AND IDTIPORECE = '6'", {"001"}},
        {"NOT (IDTIPORECE = '6' OR IDTIPORECE = '1')", {"5"}},
        {"NMTIPORECE = 'D''\xC1VILA'", {"2"}},
        {"NMTIPORECE IS NULL", {"001"}},
        {"DTCOTACAO IS NOT NULL", {"2", "9"}},
        {"DTCOTACAO > '2024-01-01'", {"9"}},
        {"DTCOTACAO <= '01/01/2024' AND DTCOTACAO IS NOT NULL", {"2"}},
        {"ATIVO", {"10", "9"}},
        {"ATIVO = FALSE AND VRTAXAADMI < -1", {}},
        {"CDTIPORECE >= '10' AND CDTIPORECE < '5'", {"10", "2"}},
    };
    // Set up before any filter is parsed, because one case writes its date as '01/01/2024' while
    // another uses the form '2024-01-01'.
    dbtest::PtBrSettings pt;
    PaymentTypes t;
    // Switched on once, before there is any filter text. Each SetFilter in the loop then replaces
    // the previous condition on the same open table.
    t.ds.SetFiltered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        t.ds.SetFilter(c.expression);
        EXPECT_EQ(t.Walk(), c.expected);
    }
}

// A name or a literal from outside may be of any length: the message quotes its start.
TEST(Filter, ALongNameOrLiteralIsQuotedByItsStart) {
    const std::string name(100'000, 'N');
    // The message is expected to hold 80 characters of the name, an ellipsis (\x85 in
    // Windows-1252) and the full length, so its size does not grow with the input. Positions count
    // from 1: the unknown name starts at 1, and the literal after "DTCOTACAO = ", which is 12
    // characters, has its quote at 13.
    const std::string head(80, 'N');
    const struct {
        std::string expression;
        std::string message;
    } cases[] = {
        {name + " = '6'", "Filtro inv\xE1lido na posi\xE7\xE3o 1: campo '" + head +
                              "\x85 (100000 caracteres)' n\xE3o encontrado"},
        {"DTCOTACAO = '" + name + "'",
         "Filtro inv\xE1lido na posi\xE7\xE3o 13: '" + head +
             "\x85 (100000 caracteres)' n\xE3o \xE9 uma data v\xE1lida"},
    };
    PaymentTypes t;
    t.ds.SetFiltered(true);
    for (const auto& c : cases) {
        try {
            t.ds.SetFilter(c.expression);
            // Only the first 20 characters are printed, otherwise a failure would put 100,000 of
            // them in the test log.
            ADD_FAILURE() << "no error for " << c.expression.substr(0, 20);
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "cdsRecebimento: " + c.message);
        }
    }
}

TEST(Filter, BadExpressionsNameThePosition) {
    const struct {
        const char* expression;
        // The position is 1-based and points at the token at fault. "IDTIPORECE = " has 13
        // characters, so its missing operand is reported at 14, one past the end. A comparison of
        // unlike types is reported at its operator, 12, and IS NULL on a literal at the IS, 5.
        const char* message;
    } cases[] = {
        {"IDTIPORECE = ",
         "Filtro inv\xE1lido na posi\xE7\xE3o 14: esperado um operando, encontrado o fim da "
         "express\xE3o"},
        {"IDTIPORECE = '6", "Filtro inv\xE1lido na posi\xE7\xE3o 14: texto sem a aspa final"},
        {"IDTIPO = '6'", "Filtro inv\xE1lido na posi\xE7\xE3o 1: campo 'IDTIPO' n\xE3o encontrado"},
        {"(IDTIPORECE = '6'",
         "Filtro inv\xE1lido na posi\xE7\xE3o 18: esperado \")\", encontrado o fim da "
         "express\xE3o"},
        {"IDTIPORECE = '6')",
         "Filtro inv\xE1lido na posi\xE7\xE3o 17: esperado o fim da express\xE3o, encontrado "
         "\")\""},
        {"IDTIPORECE = 6",
         "Filtro inv\xE1lido na posi\xE7\xE3o 12: n\xE3o \xE9 poss\xEDvel comparar texto com "
         "n\xFAmero"},
        {"IDTIPORECE",
         "Filtro inv\xE1lido na posi\xE7\xE3o 1: esperada uma condi\xE7\xE3o, encontrado um valor "
         "de tipo texto"},
        {"IDTIPORECE = '6' AND",
         "Filtro inv\xE1lido na posi\xE7\xE3o 21: esperado um operando, encontrado o fim da "
         "express\xE3o"},
        {"IDTIPORECE == '6'",
         "Filtro inv\xE1lido na posi\xE7\xE3o 13: esperado um operando, encontrado \"=\""},
        {"IDTIPORECE = '6' # 1",
         "Filtro inv\xE1lido na posi\xE7\xE3o 18: caractere inesperado \"#\""},
        {"DTCOTACAO = 'ontem'",
         "Filtro inv\xE1lido na posi\xE7\xE3o 13: 'ontem' n\xE3o \xE9 uma data v\xE1lida"},
        {"VRTAXAADMI = 1.2.3",
         "Filtro inv\xE1lido na posi\xE7\xE3o 14: n\xFAmero inv\xE1lido \"1.2.3\""},
        {"'6' IS NULL",
         "Filtro inv\xE1lido na posi\xE7\xE3o 5: IS NULL s\xF3 se aplica a um campo"},
    };
    PaymentTypes t;
    // A valid filter is in force before the bad ones are tried, so that the checks after each
    // failure have an earlier state to compare with.
    t.ds.SetFilter("IDTIPORECE = '6'");
    t.ds.SetFiltered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            t.ds.SetFilter(c.expression);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), AnsiString("cdsRecebimento: ") + c.message);
        }
        EXPECT_EQ(t.ds.Filter(), "IDTIPORECE = '6'");  // the earlier filter stays in force
        EXPECT_EQ(t.ds.RecordCount(), 3);
    }
    t.ds.SetFilter("  ");  // a blank filter selects everything
    EXPECT_EQ(t.ds.RecordCount(), 5);
}

TEST(Filter, NestingIsBoundedInsteadOfOverflowingTheStack) {
    // The expression is built directly from a column list, without a dataset. Names are resolved
    // against this list, and Matches takes its values in the same order.
    const std::vector<db::FilterExpression::Column> columns{{"A", ftString}};
    const AnsiString deep = AnsiString(100000, '(') + "A = '1'" + AnsiString(100000, ')');
    EXPECT_THROW(db::FilterExpression(deep, columns), EDatabaseError);
    AnsiString nots;
    for (int i = 0; i < 100000; ++i) nots += "NOT ";
    EXPECT_THROW(db::FilterExpression(nots + "A = '1'", columns), EDatabaseError);
    // Neither brackets nor NOT nest here, yet a chain of 100,000 ORs has to end in the same kind
    // of error.
    AnsiString chain = "A = '1'";
    for (int i = 0; i < 100000; ++i) chain += " OR A = '1'";
    EXPECT_THROW(db::FilterExpression(chain, columns), EDatabaseError);
    // The limit must leave room for ordinary use: 60 levels of brackets still parse, and the
    // condition inside is evaluated as if they were not there.
    const AnsiString fine = AnsiString(60, '(') + "A = '1'" + AnsiString(60, ')');
    EXPECT_TRUE(db::FilterExpression(fine, columns).Matches({AnsiString("1")}));
}
