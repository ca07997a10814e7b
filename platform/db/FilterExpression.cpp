/*
 * Compiles a filter text into a tree of nodes and evaluates that tree against records. The
 * constructor runs Parser, a recursive descent parser that looks one token ahead: parseOr calls
 * parseAnd, then come parseNot, parseComparison and parseOperand, so OR binds loosest and a
 * comparison binds tighter than NOT. Names, kinds and date literals are settled while parsing, and
 * a fault there is an EDatabaseError with a 1-based position. Matches then walks the finished
 * tree, whose nodes rely on the parser having refused operands of the wrong kind. A record must
 * hold its values in the order of the columns given to the constructor.
 */
#include "platform/db/FilterExpression.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "platform/db/DbTexts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/FieldRules.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/QuotedSlice.h"
#include "platform/rtl/SysUtils.h"

namespace db {

namespace {

enum class Kind { Text, Number, Date, Boolean };

AnsiString kindName(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return FormatText(texts::KindText);
        case Kind::Number:
            return FormatText(texts::KindNumber);
        case Kind::Date:
            return FormatText(texts::KindDate);
        default:
            return FormatText(texts::KindBoolean);
    }
}

// Kinds are coarser than field types: whatever is not text, date or boolean is a number, so an
// integer field can be compared with 2.5.
Kind kindOf(TFieldType type) {
    switch (type) {
        case ftString:
            return Kind::Text;
        case ftDate:
            return Kind::Date;
        case ftBoolean:
            return Kind::Boolean;
        default:
            return Kind::Number;
    }
}

// A value during evaluation; a text is a view of the record's or the literal's bytes.
struct Val {
    // Owns nothing, so a Val must not outlive the record or the node it was read from.
    std::string_view text;
    double number = 0;
    bool boolean = false;
};

}  // namespace

// The kind is fixed when the node is built and tells which member of the Val from Eval is to be
// read. The virtual destructor lets a unique_ptr to this base delete the derived nodes.
struct FilterNode {
    explicit FilterNode(Kind k) : kind(k) {}
    virtual ~FilterNode() = default;
    virtual Val Eval(const std::vector<FieldValue>& record) const = 0;
    Kind kind;
};

namespace {

using Node = std::unique_ptr<FilterNode>;

struct FieldNode final : FilterNode {
    FieldNode(Kind k, std::size_t i) : FilterNode(k), index(i) {}
    // An empty field is the value it reads as: "", 0 or false.
    Val Eval(const std::vector<FieldValue>& record) const override {
        // The index is not checked here: the record needs at least as many values as the columns
        // the filter was parsed with.
        const FieldValue& v = record[index];
        Val out;
        switch (v.index()) {
            case 1:
                out.text = std::get<AnsiString>(v);
                break;
            case 2:
                out.number = std::get<double>(v);
                break;
            case 3:
                // Integers are widened to double so that CompareNode has a single numeric path.
                out.number = static_cast<double>(std::get<std::int64_t>(v));
                break;
            case 4:
                out.boolean = std::get<bool>(v);
                break;
            // An empty field leaves the defaults of Val. A record without a price therefore passes
            // "Price < 5", because 0 < 5; IS NULL is what tells empty from zero.
            default:
                break;
        }
        return out;
    }
    std::size_t index;
};

struct LiteralNode final : FilterNode {
    LiteralNode(Kind k, AnsiString t, double n, bool b) : FilterNode(k), text(std::move(t)) {
        value.number = n;
        value.boolean = b;
    }
    Val Eval(const std::vector<FieldValue>&) const override {
        Val v = value;
        // The view is taken at each call from this node's own string, which lives as long as the
        // tree.
        v.text = text;
        return v;
    }
    AnsiString text;
    Val value;
};

struct NotNode final : FilterNode {
    explicit NotNode(Node o) : FilterNode(Kind::Boolean), operand(std::move(o)) {}
    Val Eval(const std::vector<FieldValue>& record) const override {
        Val v;
        v.boolean = !operand->Eval(record).boolean;
        return v;
    }
    Node operand;
};

// Both operands are of kind Boolean, which parseOr and parseAnd check before they build the node.
struct LogicNode final : FilterNode {
    LogicNode(bool isAnd, Node l, Node r)
        : FilterNode(Kind::Boolean), conjunction(isAnd), left(std::move(l)), right(std::move(r)) {}
    Val Eval(const std::vector<FieldValue>& record) const override {
        Val v;
        const bool l = left->Eval(record).boolean;
        // The right side is skipped when the left one decides. Evaluation has no side effects, so
        // this saves work without changing the result.
        v.boolean =
            conjunction ? (l && right->Eval(record).boolean) : (l || right->Eval(record).boolean);
        return v;
    }
    bool conjunction;
    Node left, right;
};

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// Compares two operands of the same kind; parseComparison refuses any other pair. The operands are
// first reduced to c, which is -1, 0 or 1, and the operator then tests c against zero.
struct CompareNode final : FilterNode {
    CompareNode(Op o, Node l, Node r)
        : FilterNode(Kind::Boolean), op(o), left(std::move(l)), right(std::move(r)) {}
    Val Eval(const std::vector<FieldValue>& record) const override {
        const Val a = left->Eval(record);
        const Val b = right->Eval(record);
        int c = 0;
        // The left kind speaks for both sides.
        switch (left->kind) {
            case Kind::Text: {
                // Byte order of code page 1252, as the indexes sort.
                const int r = a.text.compare(b.text);
                c = r < 0 ? -1 : (r > 0 ? 1 : 0);
                break;
            }
            // FALSE sorts before TRUE.
            case Kind::Boolean:
                c = a.boolean == b.boolean ? 0 : (a.boolean ? 1 : -1);
                break;
            // Numbers and dates share this path, since a date is held as its day number.
            default:
                if (a.number != a.number || b.number != b.number) {  // NaN: only <> holds
                    Val v;
                    v.boolean = op == Op::Ne;
                    return v;
                }
                c = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
                break;
        }
        Val v;
        switch (op) {
            case Op::Eq:
                v.boolean = c == 0;
                break;
            case Op::Ne:
                v.boolean = c != 0;
                break;
            case Op::Lt:
                v.boolean = c < 0;
                break;
            case Op::Gt:
                v.boolean = c > 0;
                break;
            case Op::Le:
                v.boolean = c <= 0;
                break;
            case Op::Ge:
                v.boolean = c >= 0;
                break;
        }
        return v;
    }
    Op op;
    Node left, right;
};

// Looks at the record directly, because FieldNode would already have turned an empty value into
// "", 0 or false.
struct IsNullNode final : FilterNode {
    IsNullNode(std::size_t i, bool n) : FilterNode(Kind::Boolean), index(i), negated(n) {}
    Val Eval(const std::vector<FieldValue>& record) const override {
        const bool empty = std::holds_alternative<std::monostate>(record[index]);
        Val v;
        // The inequality works as an exclusive or: a filled field gives false != true, which is
        // true for IS NOT NULL, and false != false, which is false for IS NULL.
        v.boolean = empty != negated;
        return v;
    }
    std::size_t index;
    bool negated;
};

enum class Tok { End, Ident, Text, Number, Op, LParen, RParen };

// For a text literal, the text is held without its quotes and with doubled quotes already reduced
// to one.
struct Token {
    Tok type = Tok::End;
    std::size_t pos = 0;  // 1-based
    AnsiString text;      // identifier, literal text, number spelling or operator
};

// Holds the current token in m_tok; each parse method starts on its first token and leaves m_tok
// on the first one it did not use. Errors leave by exception, so no state is restored on failure.
class Parser {
public:
    Parser(const AnsiString& text, const std::vector<FilterExpression::Column>& columns)
        : m_src(text), m_columns(columns) {
        // Loads the first token, so a bad first character already throws from the constructor. It
        // needs m_src and m_at to be initialized.
        advance();
    }

    Node Parse() {
        if (m_tok.type == Tok::End) fail(1, FormatText(texts::FilterEmpty));
        Node root = parseOr();
        // The grammar stops at the first token it cannot use. In "A = 1 B = 2" that is B, which is
        // reported here as unexpected.
        if (m_tok.type != Tok::End)
            fail(m_tok.pos, FormatText(texts::FilterExpectedEnd, {describe(m_tok)}));
        // A lone number or text field parses as an operand but is no condition, so it is refused
        // as a whole, at position 1.
        requireBoolean(*root, 1);
        return root;
    }
    // The fields named, each once, in the order first named.
    std::vector<std::size_t> Fields() const { return m_fields; }

private:
    [[noreturn]] void fail(std::size_t pos, const AnsiString& what) const {
        throw EDatabaseError(FormatText(texts::BadFilter, {std::to_string(pos), what}));
    }

    static AnsiString describe(const Token& t) {
        switch (t.type) {
            case Tok::End:
                return FormatText(texts::FilterFoundEnd);
            case Tok::Text:
                return FormatText(texts::FilterFoundText, {QuotedSlice(t.text)});
            default:
                return FormatText(texts::FilterFoundToken, {QuotedSlice(t.text)});
        }
    }

    // Case does not matter. A quoted 'and' is a Text token and so never a keyword.
    bool keyword(const char* word) const {
        return m_tok.type == Tok::Ident && strcasecmp(m_tok.text.c_str(), word) == 0;
    }

    void advance() {
        while (m_at < m_src.size() && std::isspace(static_cast<unsigned char>(m_src[m_at]))) ++m_at;
        // The fresh token is of type End, so returning at the end of the text needs nothing more.
        // Its position is then one past the last character.
        m_tok = Token{};
        m_tok.pos = m_at + 1;
        if (m_at >= m_src.size()) return;
        const char c = m_src[m_at];
        const auto isIdentStart = [](unsigned char ch) {
            // Bytes from 0xC0 up, where code page 1252 keeps its accented letters, count as
            // letters whatever the C locale says.
            return std::isalpha(ch) || ch == '_' || ch >= 0xC0;
        };
        const auto isIdentPart = [&](unsigned char ch) {
            return isIdentStart(ch) || std::isdigit(ch);
        };
        if (isIdentStart(static_cast<unsigned char>(c))) {
            const std::size_t start = m_at;
            while (m_at < m_src.size() && isIdentPart(static_cast<unsigned char>(m_src[m_at])))
                ++m_at;
            m_tok.type = Tok::Ident;
            m_tok.text = m_src.substr(start, m_at - start);
            return;
        }
        // A minus sign belongs to the number and there is no subtraction: "5-3" gives the tokens 5
        // and -3, and the second is refused as unexpected.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            ((c == '-' || c == '.') && m_at + 1 < m_src.size() &&
             std::isdigit(static_cast<unsigned char>(m_src[m_at + 1])))) {
            const std::size_t start = m_at;
            if (c == '-') ++m_at;
            // Takes any run of digits and points; parseOperand decides whether the spelling is a
            // number.
            while (m_at < m_src.size() &&
                   (std::isdigit(static_cast<unsigned char>(m_src[m_at])) || m_src[m_at] == '.'))
                ++m_at;
            m_tok.type = Tok::Number;
            m_tok.text = m_src.substr(start, m_at - start);
            return;
        }
        if (c == '\'') {
            AnsiString text;
            ++m_at;
            for (;;) {
                // Reports the opening quote, not the end of the text where the search gave up.
                if (m_at >= m_src.size()) fail(m_tok.pos, FormatText(texts::FilterUnclosedText));
                if (m_src[m_at] == '\'') {
                    // A doubled quote stands for one quote: 'D''Or' gives D'Or. A single one ends
                    // the literal.
                    if (m_at + 1 < m_src.size() && m_src[m_at + 1] == '\'') {
                        text += '\'';
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                text += m_src[m_at++];
            }
            m_tok.type = Tok::Text;
            m_tok.text = std::move(text);
            return;
        }
        if (c == '(' || c == ')') {
            m_tok.type = c == '(' ? Tok::LParen : Tok::RParen;
            m_tok.text = AnsiString(1, c);
            ++m_at;
            return;
        }
        if (c == '=' || c == '<' || c == '>') {
            std::size_t length = 1;
            if (m_at + 1 < m_src.size()) {
                const char d = m_src[m_at + 1];
                // The second character is taken for <>, <= and >= alone. "A<-1" therefore gives
                // "<" and then the number -1.
                if ((c == '<' && (d == '>' || d == '=')) || (c == '>' && d == '=')) length = 2;
            }
            m_tok.type = Tok::Op;
            m_tok.text = m_src.substr(m_at, length);
            m_at += length;
            return;
        }
        fail(m_tok.pos, FormatText(texts::FilterUnexpectedChar, {AnsiString(1, c)}));
    }

    // Limits the recursion of the parser. Open parentheses and NOTs each take a level, and the
    // caller gives it back once its operand is parsed: "((A))" reaches two levels, "(A) AND (B)"
    // just one.
    void enter(std::size_t pos) {
        if (++m_depth > FilterExpression::MaxDepth) fail(pos, FormatText(texts::FilterTooDeep));
    }

    // Evaluation and destruction recurse along chains of AND and OR: their length is bounded too.
    void countNode(std::size_t pos) {
        // Counts every AND and OR of the whole expression and is never lowered, unlike m_depth.
        if (++m_nodes > FilterExpression::MaxTerms) fail(pos, FormatText(texts::FilterTooLong));
    }

    // The position is that of the operand's first token: in "A = 1 AND 5" the 5 is refused at
    // position 11.
    void requireBoolean(const FilterNode& node, std::size_t pos) const {
        if (node.kind != Kind::Boolean)
            fail(pos, FormatText(texts::FilterNotCondition, {kindName(node.kind)}));
    }

    Node parseOr() {
        // Taken before parsing, since m_tok has moved past the operand by the time its kind is
        // known.
        std::size_t pos = m_tok.pos;
        Node left = parseAnd();
        while (keyword("OR")) {
            requireBoolean(*left, pos);
            advance();
            pos = m_tok.pos;
            Node right = parseAnd();
            requireBoolean(*right, pos);
            countNode(pos);
            // Chains grow to the left: A OR B OR C becomes (A OR B) OR C, so the tree gets one
            // level deeper with each term.
            left = std::make_unique<LogicNode>(false, std::move(left), std::move(right));
        }
        return left;
    }

    // Sits below parseOr, which makes AND bind tighter: A OR B AND C reads as A OR (B AND C).
    Node parseAnd() {
        std::size_t pos = m_tok.pos;
        Node left = parseNot();
        while (keyword("AND")) {
            requireBoolean(*left, pos);
            advance();
            pos = m_tok.pos;
            Node right = parseNot();
            requireBoolean(*right, pos);
            countNode(pos);
            left = std::make_unique<LogicNode>(true, std::move(left), std::move(right));
        }
        return left;
    }

    Node parseNot() {
        if (keyword("NOT")) {
            enter(m_tok.pos);
            advance();
            const std::size_t pos = m_tok.pos;
            // Calls itself so that NOT NOT A is accepted. The operand takes in a whole comparison:
            // NOT A = 1 means NOT (A = 1).
            Node operand = parseNot();
            requireBoolean(*operand, pos);
            --m_depth;
            return std::make_unique<NotNode>(std::move(operand));
        }
        return parseComparison();
    }

    Node parseComparison() {
        const std::size_t leftPos = m_tok.pos;
        // Must be worked out before parseOperand moves on. A field in parentheses starts with
        // LParen and does not count as a field here, so "(A) IS NULL" is refused.
        const bool leftIsField = m_tok.type == Tok::Ident && !isReserved();
        std::size_t fieldIndex = 0;
        Node left = parseOperand(&fieldIndex);
        if (keyword("IS")) {
            if (!leftIsField) fail(m_tok.pos, FormatText(texts::FilterIsNullNotField));
            advance();
            bool negated = false;
            if (keyword("NOT")) {
                negated = true;
                advance();
            }
            if (!keyword("NULL"))
                fail(m_tok.pos, FormatText(texts::FilterExpectedNull, {describe(m_tok)}));
            advance();
            return std::make_unique<IsNullNode>(fieldIndex, negated);
        }
        // Without an operator the operand is returned as it is, which lets a boolean field stand
        // alone as a condition. The callers check its kind.
        if (m_tok.type != Tok::Op) return left;
        // Copied because advance overwrites m_tok, while the operator and its position are needed
        // after the right operand is parsed.
        const Token opTok = m_tok;
        advance();
        const std::size_t rightPos = m_tok.pos;
        Node right = parseOperand(nullptr);
        // Done both ways so that the date field may stand on either side. Two text literals are
        // left alone and compared as texts.
        left = coerce(std::move(left), right->kind, leftPos);
        right = coerce(std::move(right), left->kind, rightPos);
        if (left->kind != right->kind) {
            fail(opTok.pos, FormatText(texts::FilterCannotCompare,
                                       {kindName(left->kind), kindName(right->kind)}));
        }
        Op op = Op::Eq;
        if (opTok.text == "<>")
            op = Op::Ne;
        else if (opTok.text == "<")
            op = Op::Lt;
        else if (opTok.text == ">")
            op = Op::Gt;
        else if (opTok.text == "<=")
            op = Op::Le;
        else if (opTok.text == ">=")
            op = Op::Ge;
        // One comparison is built per call: in "A = B = C" the second operator is left over and
        // Parse refuses it.
        return std::make_unique<CompareNode>(op, std::move(left), std::move(right));
    }

    // A text literal compared with a date becomes that date.
    Node coerce(Node node, Kind other, std::size_t pos) {
        // Only a literal is converted. A text field next to a date stays text, and the kind check
        // in parseComparison then refuses the pair.
        auto* literal = dynamic_cast<LiteralNode*>(node.get());
        if (!literal || literal->kind != Kind::Text || other != Kind::Date) return node;
        double day = 0;
        try {
            day = rules::ParseDate(literal->text);
        } catch (const EConvertError&) {
            fail(pos, FormatText(texts::NotADate, {QuotedSlice(literal->text)}));
        }
        // The date is parsed once, here, so evaluation compares plain day numbers and later
        // changes of the date settings do not affect the filter.
        return std::make_unique<LiteralNode>(Kind::Date, AnsiString(), day, false);
    }

    // These words win over a column of the same name.
    bool isReserved() const {
        return keyword("AND") || keyword("OR") || keyword("NOT") || keyword("IS") ||
               keyword("NULL") || keyword("TRUE") || keyword("FALSE");
    }

    // Stores the column's index in fieldIndex when the operand is a plain field and the pointer is
    // not null; otherwise fieldIndex is left untouched.
    Node parseOperand(std::size_t* fieldIndex) {
        // A copy, because advance replaces m_tok while the text and position are still needed.
        const Token t = m_tok;
        switch (t.type) {
            case Tok::LParen: {
                enter(t.pos);
                advance();
                // Starts again at the loosest level, so parentheses may hold a whole condition or
                // a single operand.
                Node inner = parseOr();
                if (m_tok.type != Tok::RParen)
                    fail(m_tok.pos, FormatText(texts::FilterExpectedParen, {describe(m_tok)}));
                advance();
                --m_depth;
                return inner;
            }
            case Tok::Text:
                advance();
                return std::make_unique<LiteralNode>(Kind::Text, t.text, 0.0, false);
            case Tok::Number: {
                double value = 0;
                const char* end = t.text.data() + t.text.size();
                const auto result = std::from_chars(t.text.data(), end, value);
                // from_chars always takes the point as decimal mark, whatever the locale. With
                // "1.2.3" it stops at the second point, so result.ptr is not the end and the
                // number is refused.
                if (result.ec != std::errc() || result.ptr != end)
                    fail(t.pos, FormatText(texts::FilterBadNumber, {QuotedSlice(t.text)}));
                advance();
                return std::make_unique<LiteralNode>(Kind::Number, AnsiString(), value, false);
            }
            case Tok::Ident: {
                if (keyword("TRUE") || keyword("FALSE")) {
                    // Read before advance, since keyword looks at the current token.
                    const bool value = keyword("TRUE");
                    advance();
                    return std::make_unique<LiteralNode>(Kind::Boolean, AnsiString(), 0.0, value);
                }
                if (isReserved())
                    fail(t.pos, FormatText(texts::FilterExpectedOperand, {describe(t)}));
                // The first column whose name matches, without regard to case, is taken, and its
                // place in the list becomes the place read in each record.
                for (std::size_t i = 0; i < m_columns.size(); ++i) {
                    if (rules::EqualNames(m_columns[i].name, t.text)) {
                        if (fieldIndex) *fieldIndex = i;
                        advance();
                        if (std::find(m_fields.begin(), m_fields.end(), i) == m_fields.end())
                            m_fields.push_back(i);
                        return std::make_unique<FieldNode>(kindOf(m_columns[i].type), i);
                    }
                }
                fail(t.pos, FormatText(texts::FilterFieldNotFound, {QuotedSlice(t.text)}));
            }
            default:
                fail(t.pos, FormatText(texts::FilterExpectedOperand, {describe(t)}));
        }
    }

    // A reference, like m_columns: both must outlive the parser. The finished tree keeps copies of
    // its literals and plain indexes, so it needs neither.
    const AnsiString& m_src;
    const std::vector<FilterExpression::Column>& m_columns;
    std::size_t m_at = 0;
    int m_depth = 0;
    int m_nodes = 0;
    Token m_tok;
    std::vector<std::size_t> m_fields;
};

}  // namespace

FilterExpression::FilterExpression(const AnsiString& text, const std::vector<Column>& columns) {
    Parser parser(text, columns);
    // Parse comes before Fields because the list is filled during parsing. A bad text throws here,
    // so no FilterExpression exists without a tree.
    m_root = parser.Parse();
    m_fields = parser.Fields();
}

// Defined where FilterNode is a complete type, which deleting the tree requires.
FilterExpression::~FilterExpression() = default;

// There is no third "unknown" result: an empty field compares as its default, so NOT (Price > 5)
// accepts a record without a price.
bool FilterExpression::Matches(const std::vector<FieldValue>& record) const {
    return m_root->Eval(record).boolean;
}

}  // namespace db
