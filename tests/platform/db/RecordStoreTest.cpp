// The packed record store on its own: values come back as they went in, whatever their kind and
// wherever a text lies; the index orders as the datasets promise; replaced records do not leak
// into their neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/db/RecordStore.h"

using db::FieldValue;
using db::RecordStore;

namespace {

const std::vector<RecordStore::Column> Mixed = {{ftString, 3},   {ftFloat, 0},   {ftString, 40},
                                                {ftInteger, 0},  {ftBoolean, 0}, {ftDate, 0},
                                                {ftString, 8192}};

// Texts compare by content, doubles bit for bit (so that -0 and NaN count).
bool Same(const FieldValue& a, const FieldValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

std::vector<AnsiString> Walk(const RecordStore& store, std::size_t field) {
    std::vector<AnsiString> seen;
    for (auto id = store.First(); id != RecordStore::None; id = store.Next(id)) {
        const FieldValue v = store.Value(id, field);
        seen.push_back(std::holds_alternative<AnsiString>(v) ? std::get<AnsiString>(v) : "-");
    }
    return seen;
}

}  // namespace

TEST(RecordStore, EveryKindComesBackAsItWentIn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<RecordStore::Record> records = {
        // Empty fields between texts: a text begins where the text before it ended.
        {AnsiString("010"), FieldValue{}, AnsiString("EURO"), std::int64_t{-1}, true, 45000.0,
         FieldValue{}},
        {FieldValue{}, -0.0, FieldValue{}, std::numeric_limits<std::int64_t>::min(), false,
         -693593.0, AnsiString(8192, '\xE9')},
        {AnsiString("A"), nan, AnsiString(40, 'x'), FieldValue{}, FieldValue{}, FieldValue{},
         AnsiString("\0z", 2)},
        {FieldValue{}, FieldValue{}, FieldValue{}, FieldValue{}, FieldValue{}, FieldValue{},
         FieldValue{}},
    };
    RecordStore store(Mixed);
    for (const auto& r : records) store.Place(r, RecordStore::None);
    for (std::uint32_t id = 0; id < records.size(); ++id) {
        const RecordStore::Record back = store.Get(id);
        for (std::size_t f = 0; f < Mixed.size(); ++f) {
            EXPECT_TRUE(Same(back[f], records[id][f])) << "record " << id << ", field " << f;
            EXPECT_TRUE(Same(store.Value(id, f), records[id][f]))
                << "record " << id << ", field " << f;
        }
    }
    // GetInto over a record that held longer texts and other kinds.
    RecordStore::Record into = records[1];
    store.GetInto(0, into);
    for (std::size_t f = 0; f < Mixed.size(); ++f) EXPECT_TRUE(Same(into[f], records[0][f]));
}

TEST(RecordStore, TextsPastSixtyFourKilobytesInAllStillFit) {
    // Nine texts of 8192: their ends no longer fit in two bytes.
    const std::vector<RecordStore::Column> wide(9, {ftString, 8192});
    RecordStore store(wide);
    RecordStore::Record full;
    for (int i = 0; i < 9; ++i) full.push_back(AnsiString(8192, static_cast<char>('a' + i)));
    store.Place(full, RecordStore::None);
    for (std::size_t f = 0; f < wide.size(); ++f)
        EXPECT_EQ(store.Value(0, f), full[f]) << "field " << f;
}

TEST(RecordStore, TheEmptyTextIsAnEmptyField) {
    RecordStore store({{ftString, 5}});
    store.Place({AnsiString()}, RecordStore::None);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(store.Value(0, 0)));
}

TEST(RecordStore, UpdatesKeepNeighboursAndSurviveRepacking) {
    RecordStore store({{ftString, 40}, {ftFloat, 0}});
    for (int i = 0; i < 10; ++i)
        store.Place({AnsiString("R") + std::to_string(i), double(i)}, RecordStore::None);
    // Longer and shorter, many times over: the arena is packed again on the way.
    for (int round = 0; round < 2000; ++round) {
        const auto id = static_cast<std::uint32_t>(round % 10);
        const AnsiString text(static_cast<std::size_t>(1 + round % 40),
                              static_cast<char>('a' + id));
        store.Update(id, {text, double(round)});
    }
    for (std::uint32_t id = 0; id < 10; ++id) {
        const int last = 1990 + static_cast<int>(id);
        EXPECT_EQ(store.Value(id, 0), FieldValue(AnsiString(static_cast<std::size_t>(1 + last % 40),
                                                            static_cast<char>('a' + id))));
        EXPECT_EQ(store.Value(id, 1), FieldValue(double(last)));
    }
}

TEST(RecordStore, TheIndexOrdersEmptyFirstThenByBytesThenByPlacement) {
    // The bulk build (SetIndex after the records) and the insertions into a live index must
    // agree, for a text key, and for a number key with NaN, which sorts last.
    struct Case {
        const char* what;
        std::vector<RecordStore::Column> columns;
        std::vector<RecordStore::Record> records;  // field 0 the key, field 1 a label
        std::vector<AnsiString> order;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"text key",
         {{ftString, 5}, {ftString, 5}},
         {{AnsiString("b"), AnsiString("1")},
          {AnsiString("\xE9"), AnsiString("2")},  // above every ASCII byte
          {FieldValue{}, AnsiString("3")},
          {AnsiString("ab"), AnsiString("4")},
          {AnsiString("b"), AnsiString("5")},
          {AnsiString("a"), AnsiString("6")}},
         {"3", "6", "4", "1", "5", "2"}},
        {"text keys alike in their first eight bytes",
         {{ftString, 12}, {ftString, 5}},
         {{AnsiString("abcdefghij"), AnsiString("1")},
          {AnsiString("ab\0", 3), AnsiString("2")},
          {AnsiString("abcdefgh"), AnsiString("3")},
          {AnsiString("ab"), AnsiString("4")},
          {AnsiString("abcdefghi"), AnsiString("5")},
          {AnsiString("abcdefgh\0a", 10), AnsiString("6")},
          {AnsiString("ab"), AnsiString("7")}},
         {"4", "7", "2", "3", "6", "5", "1"}},
        {"number key",
         {{ftFloat, 0}, {ftString, 5}},
         {{nan, AnsiString("1")},
          {2.0, AnsiString("2")},
          {FieldValue{}, AnsiString("3")},
          {-1.0, AnsiString("4")},
          {nan, AnsiString("5")},
          {2.0, AnsiString("6")}},
         {"3", "4", "2", "6", "1", "5"}},
    };
    for (const Case& c : cases) {
        RecordStore bulk(c.columns);
        for (const auto& r : c.records) bulk.Place(r, RecordStore::None);
        bulk.SetIndex({0});
        EXPECT_EQ(Walk(bulk, 1), c.order) << c.what << ", built at once";

        RecordStore live(c.columns);
        live.SetIndex({0});
        for (const auto& r : c.records) live.Place(r, RecordStore::None);
        EXPECT_EQ(Walk(live, 1), c.order) << c.what << ", inserted one by one";
    }
}

TEST(RecordStore, ASecondKeyFieldBreaksTiesOfTheFirst) {
    RecordStore store({{ftString, 3}, {ftInteger, 0}, {ftString, 3}});
    store.Place({AnsiString("B"), std::int64_t{2}, AnsiString("1")}, RecordStore::None);
    store.Place({AnsiString("A"), std::int64_t{9}, AnsiString("2")}, RecordStore::None);
    store.Place({AnsiString("B"), std::int64_t{1}, AnsiString("3")}, RecordStore::None);
    store.Place({AnsiString("B"), FieldValue{}, AnsiString("4")}, RecordStore::None);
    store.SetIndex({0, 1});
    EXPECT_EQ(Walk(store, 2), (std::vector<AnsiString>{"2", "4", "3", "1"}));
    // A key changed by Update moves the record.
    store.Update(1, {AnsiString("C"), std::int64_t{0}, AnsiString("2")});
    EXPECT_EQ(Walk(store, 2), (std::vector<AnsiString>{"4", "3", "1", "2"}));
}
