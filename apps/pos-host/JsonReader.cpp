/*
 * Reads a JSON text in one pass and reports what it finds to a JsonHandler as a stream of events,
 * building no tree. Run drives the loop and keeps the open containers; value, key, string and
 * number each consume their own piece from the shared position m_at, which is also the place an
 * error names. The first mistake throws EUsageError, by which time the handler has already
 * received the events before it, so what it collected counts only once ReadJson has returned.
 */
#include "apps/pos-host/JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/PosHostTexts.h"
#include "platform/rtl/SysUtils.h"

namespace poshost {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII that stands for itself inside a text: no quote, backslash or control character.
constexpr std::array<bool, 256> PlainTable = [] {
    // Bytes from 0x80 up stay false, which sends them to the UTF-8 check in string(). 0x7F counts
    // as plain, as JSON bars only the control characters below 0x20.
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b) plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
    return plain;
}();
bool PlainInText(char c) {
    // char may be signed, and a byte such as 0xE9 would then be a negative index without the cast.
    return PlainTable[static_cast<unsigned char>(c)];
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(std::string_view text, const std::string& where, JsonHandler& handler)
        : m_text(text), m_where(where), m_handler(handler) {}

    void Run() {
        // The containers open around the current value. A loop, not recursion: no nesting,
        // however deep, can exhaust the stack.
        std::vector<char> open;
        // Each turn reads one value, then closes whatever ends after it. For [1,{"a":2}] the
        // handler gets StartArray, Number 1, StartObject, Key a, Number 2, EndObject, EndArray.
        for (;;) {
            if (value(open)) continue;  // a container was opened: its first value comes next
            // After a value: close what ends here, then the next member or item.
            for (;;) {
                skipBlanks();
                // Nothing is open, so the value just read was the whole document; only blanks may
                // follow it.
                if (open.empty()) {
                    if (m_at != m_text.size()) fail(texts::JsonAfterEnd);
                    return;
                }
                if (m_at == m_text.size()) fail(texts::JsonEndOfText);
                const char c = m_text[m_at];
                if (open.back() == '[') {
                    if (c == ']') {
                        ++m_at;
                        open.pop_back();
                        m_handler.EndArray();
                        // The closed container is itself a value of the one around it, so what
                        // follows is judged again, now against the parent.
                        continue;
                    }
                    if (c != ',') fail(texts::JsonExpectedItem);
                    ++m_at;
                } else {
                    if (c == '}') {
                        ++m_at;
                        open.pop_back();
                        m_handler.EndObject();
                        continue;
                    }
                    if (c != ',') fail(texts::JsonExpectedMember);
                    ++m_at;
                    key();
                }
                // A comma was consumed, and for an object the next key too, so the outer loop must
                // now find a value. That is why a comma before a closing bracket is refused.
                break;
            }
        }
    }

private:
    [[noreturn]] void fail(const std::string& reason) const {
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < m_at && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        throw EUsageError::FromUtf8(FormatUtf8(
            texts::JsonSyntax,
            {m_where, std::to_string(line), std::to_string(m_at - lineStart + 1), reason}));
    }
    [[noreturn]] void unexpected() const {
        // Needs m_at inside the text; value() has checked that before it calls this. A byte
        // outside printable ASCII is shown in hexadecimal, so 0xE9 appears as E9.
        const auto byte = static_cast<unsigned char>(m_text[m_at]);
        const std::string what =
            byte >= 0x20 && byte < 0x7F
                ? FormatUtf8(texts::JsonUnexpectedChar, {std::string(1, static_cast<char>(byte))})
                : FormatUtf8(texts::JsonUnexpectedByte, {IntToHex(byte, 2)});
        fail(FormatUtf8(texts::JsonUnexpected, {what}));
    }

    void skipBlanks() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++m_at;
        }
    }

    // Reads one value; true when it opened a container that is not empty.
    bool value(std::vector<char>& open) {
        skipBlanks();
        if (m_at == m_text.size()) fail(texts::JsonEndOfText);
        const char c = m_text[m_at];
        switch (c) {
            case '{':
                ++m_at;
                m_handler.StartObject();
                skipBlanks();
                // An empty container is finished here and never enters `open`, so the caller
                // treats it like any other complete value.
                if (m_at < m_text.size() && m_text[m_at] == '}') {
                    ++m_at;
                    m_handler.EndObject();
                    return false;
                }
                open.push_back('{');
                // The first key is read now, so that after true the next thing due is a value, for
                // an object as for an array.
                key();
                return true;
            case '[':
                ++m_at;
                m_handler.StartArray();
                skipBlanks();
                if (m_at < m_text.size() && m_text[m_at] == ']') {
                    ++m_at;
                    m_handler.EndArray();
                    return false;
                }
                open.push_back('[');
                return true;
            case '"':
                m_handler.String(string());
                return false;
            case 't':
                literal("true");
                m_handler.Boolean(true);
                return false;
            case 'f':
                literal("false");
                m_handler.Boolean(false);
                return false;
            case 'n':
                literal("null");
                m_handler.Null();
                return false;
            default:
                if (c == '-' || IsDigit(c)) {
                    m_handler.Number(number());
                    return false;
                }
                unexpected();
        }
    }

    void key() {
        skipBlanks();
        if (m_at == m_text.size() || m_text[m_at] != '"') fail(texts::JsonExpectedKey);
        m_handler.Key(string());
        skipBlanks();
        if (m_at == m_text.size() || m_text[m_at] != ':') fail(texts::JsonExpectedColon);
        ++m_at;
    }

    void literal(std::string_view word) {
        // Only the word's own length is compared. In "trueish" the word passes, and the "i" is
        // refused by Run, which wants a comma, an end or nothing there.
        if (m_text.substr(m_at, word.size()) != word) fail(texts::JsonBadLiteral);
        m_at += word.size();
    }

    // At the opening quote. Without escapes (the usual text) the view is into the document.
    std::string_view string() {
        ++m_at;
        const std::size_t start = m_at;
        bool escaped = false;
        // The buffer is shared by all texts, so the view of an escaped one is good only until the
        // next string() call. A handler that keeps a key or a text has to copy it.
        m_buffer.clear();
        for (;;) {
            // The run of plain ASCII first, a byte at a time with one test: most texts are it.
            const std::size_t from = m_at;
            const char* p = m_text.data() + m_at;
            const char* const end = m_text.data() + m_text.size();
            while (p != end && PlainInText(*p)) ++p;
            m_at = static_cast<std::size_t>(p - m_text.data());
            if (escaped) m_buffer.append(m_text.substr(from, m_at - from));
            if (m_at == m_text.size()) fail(texts::JsonEndOfText);
            const auto byte = static_cast<unsigned char>(m_text[m_at]);
            if (byte == '"') break;
            if (byte < 0x20) fail(texts::JsonControlInText);
            if (byte == '\\') {
                // Nothing was copied before the first escape, so all the text up to the backslash
                // is taken at once. For ab\ncd the buffer gets "ab" here, the line feed from
                // escape(), then "cd" from the next run.
                if (!escaped) m_buffer.assign(m_text.substr(start, m_at - start));
                escaped = true;
                escape();
                continue;
            }
            const std::size_t sequence = m_at;
            utf8Sequence();
            if (escaped) m_buffer.append(m_text.substr(sequence, m_at - sequence));
        }
        // The length is taken before stepping over the closing quote, which keeps the quote out of
        // the view.
        const std::string_view raw = m_text.substr(start, m_at - start);
        ++m_at;
        return escaped ? std::string_view(m_buffer) : raw;
    }

    void escape() {
        ++m_at;
        if (m_at == m_text.size()) fail(texts::JsonEndOfText);
        const char c = m_text[m_at++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                m_buffer += c;
                return;
            case 'b':
                m_buffer += '\b';
                return;
            case 'f':
                m_buffer += '\f';
                return;
            case 'n':
                m_buffer += '\n';
                return;
            case 'r':
                m_buffer += '\r';
                return;
            case 't':
                m_buffer += '\t';
                return;
            case 'u': {
                std::uint32_t cp = hex4();
                // A low half may only follow a high one, and the pair is consumed together below,
                // so one met here stands alone.
                if (cp >= 0xDC00 && cp <= 0xDFFF) fail(texts::JsonLoneSurrogate);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (m_text.substr(m_at, 2) != "\\u") fail(texts::JsonLoneSurrogate);
                    m_at += 2;
                    const std::uint32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail(texts::JsonLoneSurrogate);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(m_buffer, cp);
                return;
            }
            default:
                // Steps back onto the letter after the backslash, so that the error's column
                // points at it.
                --m_at;
                fail(texts::JsonBadEscape);
        }
    }

    std::uint32_t hex4() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = m_at < m_text.size() ? HexDigit(m_text[m_at]) : -1;
            if (digit < 0) fail(texts::JsonBadUnicodeEscape);
            // "00E9" runs through 0, 0, 14 and 14 * 16 + 9 = 233. A missing or wrong digit stops
            // with m_at on it.
            value = value * 16 + static_cast<std::uint32_t>(digit);
            ++m_at;
        }
        return value;
    }

    // A sequence of well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
    void utf8Sequence() {
        const Utf8Step step = DecodeUtf8At(m_text, m_at);
        // m_at has not moved yet, so the error names the first byte of the bad sequence.
        if (!step.ok) fail(texts::JsonNotUtf8);
        m_at += step.length;
    }

    double number() {
        const std::size_t start = m_at;
        // At least one digit is required wherever this is called, which refuses "-", "1." and
        // "1e".
        const auto digits = [&] {
            const std::size_t from = m_at;
            while (m_at < m_text.size() && IsDigit(m_text[m_at])) ++m_at;
            if (m_at == from) fail(texts::JsonBadNumber);
        };
        const bool negative = m_text[m_at] == '-';
        if (negative) ++m_at;
        // Where the first significant digit stands, as a power of ten: "12.5" 2, "0.05" -1,
        // "5e-3" -2. Out of the double range, a positive one means too large; any other, too
        // small, whose nearest double is zero. Saturated: an exponent may have any number of
        // digits.
        constexpr long long Saturated = 1'000'000'000'000LL;
        long long magnitude = 0;
        bool significant = false;
        // A leading zero ends the integer part. In "01" the number is 0, and Run then refuses the
        // "1" as something that cannot follow a value.
        if (m_at < m_text.size() && m_text[m_at] == '0') {
            ++m_at;
        } else {
            const std::size_t from = m_at;
            digits();
            magnitude =
                static_cast<long long>(std::min<unsigned long long>(m_at - from, Saturated));
            significant = true;
        }
        bool integral = true;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            const std::size_t from = m_at;
            digits();
            // The integer part was 0, so the zeros after the point place the first significant
            // digit: "0.05" has one, giving -1.
            if (!significant) {
                std::size_t zeros = from;
                while (zeros < m_at && m_text[zeros] == '0') ++zeros;
                magnitude =
                    -static_cast<long long>(std::min<unsigned long long>(zeros - from, Saturated));
            }
            integral = false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            bool negativeExponent = false;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                negativeExponent = m_text[m_at++] == '-';
            const std::size_t from = m_at;
            digits();
            long long exponent = 0;
            // Stops once the bound is reached, so the value stays below ten times Saturated and
            // cannot overflow, however many digits follow.
            for (std::size_t i = from; i < m_at && exponent < Saturated; ++i)
                exponent = exponent * 10 + (m_text[i] - '0');
            magnitude += negativeExponent ? -exponent : exponent;
            integral = false;
        }
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_at;
        // Whole numbers go through 64-bit integers first; one too long for them falls through to
        // the floating-point conversion. The result is a double either way, so beyond 2^53
        // neighbours can merge: 9007199254740993 becomes 9007199254740992.
        if (integral) {
            if (negative) {
                std::int64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc())
                    return static_cast<double>(n);
            } else {
                std::uint64_t n = 0;
                if (std::from_chars(first, last, n).ec == std::errc())
                    return static_cast<double>(n);
            }
        }
        double value = 0;
        const auto result = std::from_chars(first, last, value);
        // from_chars gives the same code for too large and too small, and magnitude tells them
        // apart: "1e400" has 1 + 400 = 401 and fails, "1e-400" has 1 - 400 = -399 and becomes
        // zero.
        if (result.ec == std::errc::result_out_of_range) {
            // Past the range of a double no value is near it; below it, zero is.
            if (magnitude > 0) {
                // Back to the number's first character, so that the error points there and not
                // past its end.
                m_at = start;
                fail(texts::JsonNumberTooLarge);
            }
            return negative ? -0.0 : 0.0;
        }
        return value;
    }

    std::string_view m_text;
    // A reference, so the caller's string must outlive the Reader; ReadJson uses a temporary one
    // within a single statement.
    const std::string& m_where;
    JsonHandler& m_handler;
    std::size_t m_at = 0;
    std::string m_buffer;
};

}  // namespace

void ReadJson(std::string_view text, const std::string& where, JsonHandler& handler) {
    // Any single value is accepted at the top, not just an object or array. An empty or blank text
    // fails with JsonEndOfText.
    Reader(text, where, handler).Run();
}

}  // namespace poshost
