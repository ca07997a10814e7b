#pragma once
// The filter language of the datasets, parsed once and then evaluated per record.
//
//   expression  := or
//   or          := and { OR and }
//   and         := not { AND not }
//   not         := NOT not | comparison
//   comparison  := operand [ ( = | <> | < | > | <= | >= ) operand ] | operand IS [NOT] NULL
//   operand     := field | 'text' | number | TRUE | FALSE | ( expression )
//
// Keywords without regard to case; a quote inside a text literal is written twice ('D''Ávila');
// numbers are written with a point ("1.5", "-2"), whatever the locale. A field compares with a
// literal of its kind (a date field with a date text 'yyyy-mm-dd' or in ShortDateFormat); texts
// compare by byte. An empty field compares as "", 0, false: the value that it reads as. A lone
// operand must be boolean (a boolean field, TRUE, FALSE or a parenthesised expression).
//
// Errors are EDatabaseError naming the 1-based character position: a bad token, a missing
// operand or parenthesis, a field that does not exist (named), kinds that do not compare.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/FieldValue.h"
#include "platform/db/TFieldType.h"
#include "platform/db/TableColumn.h"
#include "platform/rtl/AnsiString.h"

namespace db {

struct FilterNode;

class FilterExpression {
public:
    using Column = TableColumn;

    // Columns are the fields that the expression may name; a field's position in the record
    // passed to Matches is its position in this list.
    FilterExpression(const AnsiString& text, const std::vector<Column>& columns);
    ~FilterExpression();
    FilterExpression(const FilterExpression&) = delete;
    FilterExpression& operator=(const FilterExpression&) = delete;

    bool Matches(const std::vector<FieldValue>& record) const;
    // The positions of the fields the expression reads: Matches looks at no other value, so a
    // caller may fill in only these.
    const std::vector<std::size_t>& Fields() const noexcept { return m_fields; }

    // Deeper nesting of parentheses and NOTs is an error, not a stack overflow.
    static constexpr int MaxDepth = 64;
    // Likewise more than this many ANDs and ORs.
    static constexpr int MaxTerms = 1000;

private:
    std::unique_ptr<FilterNode> m_root;
    std::vector<std::size_t> m_fields;
};

}  // namespace db
