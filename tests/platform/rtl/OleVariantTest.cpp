/*
 * Checks that a variant keeps the kind it was built with and that reads, copies and comparisons
 * respect it. A table of values is crossed with a table of reads, so every kind meets every
 * accessor; the later tests check the stored values, the text of the error and equality. Each test
 * builds its own values and shares only the constant packet.
 */
#include "platform/rtl/OleVariant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/EVariantError.h"

using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

// The zero in the middle and the 0xFF at the end show that the bytes are kept by length and are
// neither cut at a terminator nor treated as text.
const OleVariant::Bytes kPacket{0x43, 0x44, 0x53, 0x00, 0xFF};

TEST(OleVariant, KindsAndTheReadsEachAllows) {
    struct Case {
        OleVariant value;
        TVarType type;
    };
    // 1 << 40 does not fit in 32 bits and is still varInteger: one kind covers both integer
    // widths.
    const Case cases[] = {
        {OleVariant(), TVarType::varEmpty},
        {OleVariant::Null(), TVarType::varNull},
        {OleVariant(5), TVarType::varInteger},
        {OleVariant(std::int64_t{1} << 40), TVarType::varInteger},
        {OleVariant(2.5), TVarType::varDouble},
        {OleVariant(true), TVarType::varBoolean},
        {OleVariant("abc"), TVarType::varString},  // a literal is text, not a boolean
        {OleVariant(AnsiString("N\xE3o")), TVarType::varString},
        {OleVariant(kPacket), TVarType::varArray},
    };
    using Read = std::function<void(const OleVariant&)>;
    const std::pair<TVarType, Read> reads[] = {
        {TVarType::varInteger, [](const OleVariant& v) { (void)v.AsInteger(); }},
        {TVarType::varDouble, [](const OleVariant& v) { (void)v.AsFloat(); }},
        {TVarType::varBoolean, [](const OleVariant& v) { (void)v.AsBoolean(); }},
        {TVarType::varString, [](const OleVariant& v) { (void)v.AsString(); }},
        {TVarType::varArray, [](const OleVariant& v) { (void)v.AsBytes(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.VarType(), c.type);
        EXPECT_EQ(c.value.IsEmpty(), c.type == TVarType::varEmpty);
        EXPECT_EQ(c.value.IsNull(), c.type == TVarType::varNull);
        for (const auto& [asked, read] : reads) {
            // The one conversion allowed is integer to double: 5 can be read with AsFloat, but 2.5
            // cannot be read with AsInteger. Empty and Null match no entry in the read table, so
            // all five reads throw for them.
            const bool allowed =
                asked == c.type || (asked == TVarType::varDouble && c.type == TVarType::varInteger);
            if (allowed)
                EXPECT_NO_THROW(read(c.value))
                    << static_cast<int>(c.type) << " as " << static_cast<int>(asked);
            else
                EXPECT_THROW(read(c.value), EVariantError)
                    << static_cast<int>(c.type) << " as " << static_cast<int>(asked);
        }
    }
}

TEST(OleVariant, ValuesComeBackAsStored) {
    EXPECT_EQ(OleVariant(-7).AsInteger(), -7);
    EXPECT_EQ(OleVariant(-7).AsFloat(), -7.0);
    EXPECT_EQ(OleVariant(2.5).AsFloat(), 2.5);
    EXPECT_FALSE(OleVariant(false).AsBoolean());
    EXPECT_EQ(OleVariant("N\xE3o").AsString(), "N\xE3o");
    EXPECT_EQ(OleVariant(kPacket).AsBytes(), kPacket);
}

TEST(OleVariant, AskingTextForBytesNamesBothKinds) {
    try {
        (void)OleVariant("CDS").AsBytes();
        ADD_FAILURE() << "no error";
    } catch (const EVariantError& e) {
        EXPECT_THAT(e.Message(), AllOf(HasSubstr("varString"), HasSubstr("varArray")));
    }
    EXPECT_THROW((void)OleVariant().AsBytes(), Exception);
}

TEST(OleVariant, CopiesAreIndependent) {
    OleVariant original(kPacket);
    const OleVariant copy = original;
    // Assigning after the copy was made would show shared storage: the copy must still hold five
    // bytes while the original has two.
    original = OleVariant(OleVariant::Bytes{1, 2});
    EXPECT_EQ(copy.AsBytes(), kPacket);
    EXPECT_EQ(original.AsBytes().size(), 2u);
}

TEST(OleVariant, ComparisonTakesTheKindIntoAccount) {
    // The right side is built from a second byte vector, so equality has to come from the
    // contents.
    EXPECT_EQ(OleVariant(kPacket), OleVariant(OleVariant::Bytes(kPacket)));
    EXPECT_NE(OleVariant(kPacket), OleVariant(OleVariant::Bytes{0x43}));
    EXPECT_EQ(OleVariant::Null(), OleVariant::Null());
    EXPECT_EQ(OleVariant(), OleVariant());
    EXPECT_NE(OleVariant(), OleVariant::Null());
    // Equal numbers of different kinds differ, although AsFloat would give 1.0 for both. Empty,
    // Null and the empty text are likewise three distinct values.
    EXPECT_NE(OleVariant(1), OleVariant(1.0));
    EXPECT_NE(OleVariant(1), OleVariant(true));
    EXPECT_NE(OleVariant(""), OleVariant());
    EXPECT_EQ(OleVariant("a"), OleVariant(AnsiString("a")));
}

}  // namespace
