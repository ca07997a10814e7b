/*
 * Turns layout text into a tree of TLayoutObject by recursive descent. Parse makes a Parser for
 * the call, and parseRoot leads through parseObject, parseProperty and parseValue, where
 * parseObject and parseValue call themselves for nested objects and lists. The methods share one
 * position and one line counter: a reading method leaves the position just behind what it took,
 * and skipBlanks keeps the line in step. The first error in the text throws an EReadError, so no
 * partial tree comes back.
 */
#include "platform/classes/TLayoutParser.h"

#include <strings.h>
#include <cctype>
#include <limits>

#include "platform/classes/ClassesTexts.h"
#include "platform/classes/EReadError.h"
#include "platform/rtl/EConvertError.h"
#include "platform/rtl/SysUtils.h"

namespace {

namespace texts = classes::texts;

// The cast matters for UTF-8 bytes above 0x7F: where char is signed they are negative, and
// std::isalpha is undefined for such values.
bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    TLayoutObject parseRoot() {
        skipBlanks();
        TLayoutObject root = parseObject(1);
        skipBlanks();
        if (m_pos < m_text.size()) {
            // Quotes at most 20 bytes of the surplus text; printable cuts that at the first line
            // break.
            const std::size_t end = std::min(m_text.size(), m_pos + 20);
            fail(FormatText(texts::TrailingText, {printable(m_text.substr(m_pos, end - m_pos))}));
        }
        return root;
    }

private:
    [[noreturn]] void fail(const AnsiString& message) const { failAt(message, m_line); }
    // Puts the line both into the message and into the exception. fail passes the current line,
    // parseInteger the one its number started on.
    [[noreturn]] static void failAt(const AnsiString& message, int line) {
        throw EReadError(message + FormatText(texts::AtLine, {std::to_string(line)}), line);
    }

    // What was found, for messages: bytes that could be anything are shown as they are only
    // when printable ASCII.
    static AnsiString printable(std::string_view text) {
        AnsiString out;
        for (char c : text) {
            if (c == '\n' || c == '\r') break;
            const unsigned char u = static_cast<unsigned char>(c);
            out += (u >= 0x20 && u < 0x7F) ? c : '?';
        }
        return out;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end this gives '\0', so callers can compare with a symbol without a bounds check. A
    // NUL byte in the text looks the same; where the difference counts, atEnd decides.
    char peek(std::size_t ahead = 0) const {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }

    // Spaces, tabs, line breaks and // comments.
    void skipBlanks() {
        while (!atEnd()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                // Counting '\n' alone makes a CR LF pair one line. The comment branch below stops
                // in front of the '\n', so that the next round counts it here.
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (c == '/' && peek(1) == '/') {
                while (!atEnd() && m_text[m_pos] != '\n') ++m_pos;
            } else {
                break;
            }
        }
    }

    // Describes the text at the position without moving it: up to 40 characters of a word, or else
    // a single byte.
    AnsiString foundText() const {
        if (atEnd()) return FormatText(texts::EndOfText);
        std::size_t end = m_pos;
        if (isIdentChar(m_text[end])) {
            while (end < m_text.size() && isIdentChar(m_text[end]) && end - m_pos < 40) ++end;
        } else {
            ++end;
        }
        return printable(m_text.substr(m_pos, end - m_pos));
    }

    [[noreturn]] void expected(const char* what) const {
        fail(FormatText(texts::Expected, {FormatText(what), foundText()}));
    }

    AnsiString identifier(const char* what) {
        skipBlanks();
        if (atEnd() || !isIdentStart(m_text[m_pos])) expected(what);
        const std::size_t start = m_pos;
        while (!atEnd() && isIdentChar(m_text[m_pos])) ++m_pos;
        return AnsiString(m_text.substr(start, m_pos - start));
    }

    // Consumes nothing. The character behind the keyword must not continue a word, so "endColor"
    // is not taken for "end".
    bool keywordAhead(const char* keyword) const {
        const std::size_t n = std::char_traits<char>::length(keyword);
        if (m_pos + n > m_text.size()) return false;
        if (strncasecmp(m_text.data() + m_pos, keyword, n) != 0) return false;
        return m_pos + n == m_text.size() || !isIdentChar(m_text[m_pos + n]);
    }

    void symbol(char c, const char* what) {
        skipBlanks();
        if (peek() != c) expected(what);
        ++m_pos;
    }

    // The root has depth 1, so 64 levels pass and the 65th fails before it recurses further.
    TLayoutObject parseObject(int depth) {
        if (depth > TLayoutParser::MaxDepth)
            fail(FormatText(texts::TooDeep, {std::to_string(TLayoutParser::MaxDepth)}));
        skipBlanks();
        if (!keywordAhead("object")) expected(texts::WantObject);
        TLayoutObject object;
        // Taken at the keyword, since the name and class may follow on later lines.
        object.line = m_line;
        m_pos += 6;
        object.name = identifier(texts::WantName);
        symbol(':', texts::WantColon);
        object.className = identifier(texts::WantClassName);
        for (;;) {
            skipBlanks();
            if (atEnd()) fail(FormatText(texts::UnexpectedEnd));
            // Both keywords also qualify as identifiers, so they are tested before parseProperty.
            // A property name can therefore not begin with the whole word "end" or "object".
            if (keywordAhead("end")) {
                m_pos += 3;
                return object;
            }
            if (keywordAhead("object")) {
                object.children.push_back(parseObject(depth + 1));
                continue;
            }
            // Objects and lists draw on the same depth limit: an object at depth 64 can still have
            // a plain value, but an item in a list there would be at depth 65 and fails.
            object.properties.push_back(parseProperty(depth));
        }
    }

    TLayoutProperty parseProperty(int depth) {
        TLayoutProperty property;
        skipBlanks();
        property.line = m_line;
        property.name = identifier(texts::WantPropertyOrEnd);
        // The dots are checked without skipping blanks, though identifier would skip them:
        // "Font.Name" is read as one path, while "Font .Name" and "Font. Name" fail.
        while (peek() == '.') {
            ++m_pos;
            if (atEnd() || !isIdentStart(m_text[m_pos])) expected(texts::WantPropertyName);
            property.name += '.';
            property.name += identifier(texts::WantPropertyName);
        }
        symbol('=', texts::WantEquals);
        property.value = parseValue(depth);
        return property;
    }

    // The first character alone selects the kind. The line is that of the value's start, even when
    // a list or joined string runs over several lines.
    TLayoutValue parseValue(int depth) {
        if (depth > TLayoutParser::MaxDepth)
            fail(FormatText(texts::TooDeep, {std::to_string(TLayoutParser::MaxDepth)}));
        skipBlanks();
        TLayoutValue value;
        value.line = m_line;
        if (atEnd()) fail(FormatText(texts::UnexpectedEnd));
        const char c = m_text[m_pos];
        if (c == '\'' || c == '#') {
            value.kind = TLayoutValue::Kind::String;
            value.text = parseString();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$') {
            value.kind = TLayoutValue::Kind::Integer;
            value.integer = parseInteger();
        } else if (isIdentStart(c)) {
            value.kind = TLayoutValue::Kind::Identifier;
            value.text = identifier(texts::WantIdentifier);
        } else if (c == '[') {
            ++m_pos;
            value.kind = TLayoutValue::Kind::Set;
            skipBlanks();
            // An empty set is accepted here and not in the loop, where an identifier must follow
            // each comma: "[]" is valid, "[a,]" is not.
            if (peek() == ']') {
                ++m_pos;
                return value;
            }
            for (;;) {
                value.items.push_back(identifier(texts::WantIdentifier));
                skipBlanks();
                if (peek() == ']') {
                    ++m_pos;
                    break;
                }
                symbol(',', texts::WantCommaOrBracket);
            }
        } else if (c == '(') {
            ++m_pos;
            value.kind = TLayoutValue::Kind::List;
            // Items need no separator. Two strings with a blank between them stay apart because
            // parseString gives the blank back when no "+" follows.
            for (;;) {
                skipBlanks();
                if (atEnd()) fail(FormatText(texts::UnexpectedEnd));
                if (peek() == ')') {
                    ++m_pos;
                    break;
                }
                value.list.push_back(parseValue(depth + 1));
            }
        } else {
            fail(FormatText(texts::UnexpectedChar, {printable(m_text.substr(m_pos, 1))}));
        }
        return value;
    }

    // Collects the magnitude unsigned and applies the sign last. A minus may also precede "$":
    // "-$10" gives -16.
    std::int64_t parseInteger() {
        const int line = m_line;
        const std::size_t start = m_pos;
        bool negative = false;
        int base = 10;
        if (peek() == '-') {
            negative = true;
            ++m_pos;
        }
        if (peek() == '$') {
            base = 16;
            ++m_pos;
        }
        std::uint64_t magnitude = 0;
        std::size_t digits = 0;
        bool overflow = false;
        while (!atEnd()) {
            const char c = m_text[m_pos];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            // Tests before multiplying, since unsigned arithmetic would wrap silently. With
            // magnitude 1844674407370955161 in base 10, a further 5 just fits into 64 bits and a 6
            // does not. After an overflow the scan goes on, so that the message quotes the whole
            // number.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(d)) /
                                static_cast<unsigned>(base)) {
                overflow = true;
            } else {
                magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            }
            ++digits;
            ++m_pos;
        }
        // A number runs into no letter or dot: "12px" or "1.5" is not an integer.
        while (!atEnd() && (isIdentChar(m_text[m_pos]) || m_text[m_pos] == '.')) {
            ++m_pos;
            // Zero digits marks the number as bad for the test below, while the position moves on
            // to quote all of "12px".
            digits = 0;
        }
        const AnsiString written = printable(m_text.substr(start, m_pos - start));
        // The negative side reaches one further: 2^63 is allowed with a minus, 2^63 - 1 without.
        // "$FFFFFFFFFFFFFFFF" is thus an error, not -1.
        const std::uint64_t limit =
            negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        if (digits == 0 || overflow || magnitude > limit)
            failAt(FormatText(texts::BadInteger, {written}), line);
        // The magnitude 2^63 has no positive std::int64_t to negate, so the minimum is returned
        // directly.
        if (negative)
            return magnitude == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                                         : -static_cast<std::int64_t>(magnitude);
        return static_cast<std::int64_t>(magnitude);
    }

    AnsiString parseString() {
        AnsiString out;
        for (;;) {
            parsePiece(out);
            // Touching pieces go on; "+" joins across blanks and lines.
            if (peek() == '\'' || peek() == '#') continue;
            // Looking for a "+" may cross line breaks. Without one, position and line go back
            // together; restoring the position alone would count those breaks twice.
            const std::size_t save = m_pos;
            const int saveLine = m_line;
            skipBlanks();
            if (peek() == '+') {
                ++m_pos;
                skipBlanks();
                if (peek() != '\'' && peek() != '#') expected(texts::WantTextAfterPlus);
                continue;
            }
            m_pos = save;
            m_line = saveLine;
            return out;
        }
    }

    // Appends one piece to out. The caller has made sure that the position is at a quote or a "#".
    void parsePiece(AnsiString& out) {
        if (peek() == '#') {
            ++m_pos;
            const std::size_t start = m_pos;
            unsigned code = 0;
            // Six digits keep the code far from overflow and leave room for leading zeros:
            // "#000231" is 231, and a seventh digit is an error.
            while (!atEnd() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])) &&
                   m_pos - start < 6) {
                code = code * 10 + static_cast<unsigned>(m_text[m_pos] - '0');
                ++m_pos;
            }
            if (m_pos == start || code > 255 ||
                (!atEnd() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))) {
                while (!atEnd() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
                fail(FormatText(texts::BadCharCode,
                                {printable(m_text.substr(start, m_pos - start))}));
            }
            // The code is already a byte of the target code page, so it bypasses Utf8ToAnsi.
            out += static_cast<char>(code);
            return;
        }
        ++m_pos;  // the opening quote
        // Gathered up to the closing quote before conversion, because one character can span
        // several bytes.
        std::string utf8;
        for (;;) {
            // A string cannot contain a line break, so m_line needs no update in this loop.
            if (atEnd() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
                fail(FormatText(texts::Unterminated));
            const char c = m_text[m_pos++];
            if (c == '\'') {
                if (peek() == '\'') {
                    utf8 += '\'';
                    ++m_pos;
                    continue;
                }
                break;
            }
            utf8 += c;
        }
        try {
            // A failed conversion is rethrown as a read error, which adds the line.
            out += Utf8ToAnsi(utf8);
        } catch (const EConvertError&) {
            fail(FormatText(texts::NotAnsi));
        }
    }

    // A view, not a copy: the caller's text has to outlive the parser.
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

TLayoutObject TLayoutParser::Parse(std::string_view utf8Text) {
    Parser parser(utf8Text);
    return parser.parseRoot();
}
