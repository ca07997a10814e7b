// pos-host's JSON reader: what a handler is given for each document, and the line, column and
// reason of each fault. Each case is the smallest document that shows one rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/JsonReader.h"

namespace {

// The events as one line of text: [ ] { } k:KEY s:TEXT n:NUMBER b:1 null.
class Trace final : public poshost::JsonHandler {
public:
    // Grows by one entry per call and is never cleared, so a trace serves one document only; Read
    // makes a new one each time.
    std::string events;
    void Null() override { add("null"); }
    void Boolean(bool value) override { add(value ? "b:1" : "b:0"); }
    // 17 significant digits tell any two doubles apart, so a value off by its last bit changes the
    // text: 2^64 prints as 1.8446744073709552e+19. The sign of a negative zero shows too, as n:-0.
    // The longest such text, about 24 characters, fits the buffer with its prefix.
    void Number(double value) override {
        char text[40];
        std::snprintf(text, sizeof text, "n:%.17g", value);
        add(text);
    }
    // The view is copied by its length, so a NUL inside the text stays in the trace.
    void String(std::string_view utf8) override { add("s:" + std::string(utf8)); }
    void Key(std::string_view utf8) override { add("k:" + std::string(utf8)); }
    void StartObject() override { add("{"); }
    void EndObject() override { add("}"); }
    void StartArray() override { add("["); }
    void EndArray() override { add("]"); }

private:
    // The space goes before every event but the first, which leaves none at the end for the
    // expected strings to allow for.
    void add(const std::string& event) { events += (events.empty() ? "" : " ") + event; }
};

// An EUsageError passes through to the caller, and the events gathered before it are lost with the
// trace.
std::string Read(const std::string& json) {
    Trace trace;
    poshost::ReadJson(json, "p.json", trace);
    return trace.events;
}

// The fault's message, or "" when the document was read.
std::string Fault(const std::string& json) {
    // Only EUsageError counts as a fault of the document; any other exception escapes and fails
    // the test.
    try {
        Read(json);
    } catch (const poshost::EUsageError& e) {
        return e.Utf8();
    }
    return "";
}

}  // namespace

TEST(JsonReader, HandsOverEveryValueInDocumentOrder) {
    struct Case {
        std::string json;
        std::string events;
    };
    const Case cases[] = {
        {R"( [ {"A": "x", "B": 1.5}, {}, [] ] )", "[ { k:A s:x k:B n:1.5 } { } [ ] ]"},
        {"\t\r\n[true,false,null]\n", "[ b:1 b:0 null ]"},
        {R"(["\"\\\/\b\f\n\r\t"])", "[ s:\"\\/\b\f\n\r\t ]"},
        {R"(["caf\u00e9 \u20ac \ud83d\ude00"])", "[ s:caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 ]"},
        {"[\"caf\xC3\xA9\"]", "[ s:caf\xC3\xA9 ]"},  // UTF-8 as it is
        {R"(["\u0000"])", std::string("[ s:\0 ]", 7)},
        // Integers first (-0 is 0), then doubles; past the range the infinity of its sign.
        {"[-0, 0, -12, 1e2, 2.5E-1, -0.0]", "[ n:0 n:0 n:-12 n:100 n:0.25 n:-0 ]"},
        {"[18446744073709551616, 1e-400, -1e-400]", "[ n:1.8446744073709552e+19 n:0 n:-0 ]"},
        // Too small for a double, written out or with an exponent alike: zero, of its sign.
        {"[0." + std::string(323, '0') + "1, -0." + std::string(400, '0') + "5, 1" +
             std::string(400, '0') + "e-800]",
         "[ n:0 n:-0 n:0 ]"},
        {R"({"deep": [[{"x": []}]]})", "{ k:deep [ [ { k:x [ ] } ] ] }"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.json), c.events) << c.json;
}

TEST(JsonReader, AFaultNamesTheLineTheColumnAndWhatIsWrong) {
    struct Case {
        // Becomes a std::string by its terminator, so a case here cannot hold a NUL byte.
        const char* json;
        const char* fault;  // after "p.json: JSON inválido na "
    };
    const Case cases[] = {
        {"", "linha 1, coluna 1: o texto acaba antes do fim do documento"},
        {"[1,]", "linha 1, coluna 4: caractere ']' inesperado"},
        {"[\n  {\"A\" 1}]", "linha 2, coluna 8: esperava ':' depois do nome do campo"},
        {"[{\"A\": 1,}]", "linha 1, coluna 10: esperava o nome de um campo entre aspas"},
        {"[{\"A\": 1 \"B\"}]", "linha 1, coluna 10: esperava ',' ou '}' depois de um campo"},
        {"[1 2]", "linha 1, coluna 4: esperava ',' ou ']' depois de um item da lista"},
        {"[01]", "linha 1, coluna 3: esperava ',' ou ']' depois de um item da lista"},
        {"[] x", "linha 1, coluna 4: mais conteúdo depois do fim do documento"},
        {"[\"abc", "linha 1, coluna 6: o texto acaba antes do fim do documento"},
        {"[{\"A\": 1}", "linha 1, coluna 10: o texto acaba antes do fim do documento"},
        {"[tru]", "linha 1, coluna 2: esperava true, false ou null"},
        {"[nul", "linha 1, coluna 2: esperava true, false ou null"},
        {"[\x01]", "linha 1, coluna 2: byte 0x01 inesperado"},
        {"[-]", "linha 1, coluna 3: número mal formado"},
        {"[1.]", "linha 1, coluna 4: número mal formado"},
        {"[1e+]", "linha 1, coluna 5: número mal formado"},
        {"[0, -1e400]", "linha 1, coluna 5: número grande demais"},
        {"[\"a\tb\"]", "linha 1, coluna 4: caractere de controle dentro de um texto"},
        {R"(["\x"])", "linha 1, coluna 4: escape desconhecido dentro de um texto"},
        {R"(["\u12G4"])", "linha 1, coluna 7: \\u sem quatro dígitos hexadecimais"},
        {R"(["\udc00"])", "linha 1, coluna 9: metade de um par UTF-16"},
        {R"(["\ud800x"])", "linha 1, coluna 9: metade de um par UTF-16"},
        {R"(["\ud800\u0041"])", "linha 1, coluna 15: metade de um par UTF-16"},
        // Overlong, an encoded surrogate, past U+10FFFF, cut short, a stray continuation byte.
        {"[\"\xC0\xAF\"]", "linha 1, coluna 3: texto que não é UTF-8"},
        {"[\"\xE0\x80\xAF\"]", "linha 1, coluna 3: texto que não é UTF-8"},
        {"[\"\xED\xA0\x80\"]", "linha 1, coluna 3: texto que não é UTF-8"},
        {"[\"\xF4\x90\x80\x80\"]", "linha 1, coluna 3: texto que não é UTF-8"},
        {"[\"\xE2\x82\"]", "linha 1, coluna 3: texto que não é UTF-8"},
        {"[\"\x80\"]", "linha 1, coluna 3: texto que não é UTF-8"},
    };
    for (const Case& c : cases) {
        const std::string fault = Fault(c.json);
        const std::string expected = std::string("p.json: JSON inválido na ") + c.fault;
        // Only the beginning is compared, so the message may go on after the reason. A document
        // read without a fault gives "", which matches no case.
        EXPECT_EQ(fault.substr(0, expected.size()), expected) << c.json;
    }
}

TEST(JsonReader, AHandlerThatRefusesStopsTheReading) {
    class Refuses final : public poshost::JsonHandler {
    public:
        int strings = 0;
        void Null() override {}
        void Boolean(bool) override {}
        void Number(double) override {}
        void String(std::string_view) override {
            // The count goes up before the throw, so the refused text is counted as well.
            if (++strings == 2) throw poshost::EUsageError("segundo texto");
        }
        void Key(std::string_view) override {}
        void StartObject() override {}
        void EndObject() override {}
        void StartArray() override {}
        void EndArray() override {}
    } handler;
    // The list is left unclosed, so a reader that went on would also end in an EUsageError. The
    // count tells the two apart: it would be 3 after "c", and is 2 when the refusal stopped the
    // reading.
    EXPECT_THROW(poshost::ReadJson(R"(["a", "b", "c")", "p.json", handler), poshost::EUsageError);
    EXPECT_EQ(handler.strings, 2);
}
