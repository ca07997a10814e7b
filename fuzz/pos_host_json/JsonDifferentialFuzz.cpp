// pos-host's JSON reader against nlohmann-json's SAX parser: for any bytes, both accept or both
// refuse, and an accepted document gives the same events with the same values (texts byte for
// byte, numbers as the same double). The one difference on purpose: nlohmann-json skips a
// leading byte-order mark, which the reader refuses as any other stray byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/pos-host/EUsageError.h"
#include "apps/pos-host/JsonReader.h"

namespace {

// One event of a document: its kind and, for a value or a key, what it holds.
struct Event {
    Event(char k, double n = 0, std::string t = {}) : kind(k), number(n), text(std::move(t)) {}
    char kind;  // n null, b boolean, d number, s text, k key, { } [ ]
    double number;
    std::string text;
    bool operator==(const Event& other) const {
        return kind == other.kind && number == other.number && text == other.text;
    }
};

class Recorder : public poshost::JsonHandler {
public:
    std::vector<Event> events;
    void Null() override { events.push_back({'n'}); }
    void Boolean(bool value) override { events.push_back({'b', value ? 1.0 : 0.0}); }
    void Number(double value) override { events.push_back({'d', value}); }
    void String(std::string_view utf8) override { events.push_back({'s', 0, std::string(utf8)}); }
    void Key(std::string_view utf8) override { events.push_back({'k', 0, std::string(utf8)}); }
    void StartObject() override { events.push_back({'{'}); }
    void EndObject() override { events.push_back({'}'}); }
    void StartArray() override { events.push_back({'['}); }
    void EndArray() override { events.push_back({']'}); }
};

class Reference : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<Event> events;
    bool null() override { return add({'n'}); }
    bool boolean(bool value) override { return add({'b', value ? 1.0 : 0.0}); }
    bool number_integer(number_integer_t value) override {
        return add({'d', static_cast<double>(value)});
    }
    bool number_unsigned(number_unsigned_t value) override {
        return add({'d', static_cast<double>(value)});
    }
    bool number_float(number_float_t value, const string_t&) override { return add({'d', value}); }
    bool string(string_t& value) override { return add({'s', 0, value}); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return add({'{'}); }
    bool key(string_t& value) override { return add({'k', 0, value}); }
    bool end_object() override { return add({'}'}); }
    bool start_array(std::size_t) override { return add({'['}); }
    bool end_array() override { return add({']'}); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool add(Event e) {
        events.push_back(std::move(e));
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Recorder ours;
    bool oursAccepts = true;
    try {
        poshost::ReadJson(text, "fuzz.json", ours);
    } catch (const poshost::EUsageError& e) {
        if (e.Message().empty()) __builtin_trap();
        oursAccepts = false;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        if (oursAccepts) __builtin_trap();
        return 0;
    }
    Reference theirs;
    const bool theirsAccept = nlohmann::json::sax_parse(text.begin(), text.end(), &theirs);
    if (oursAccepts != theirsAccept) __builtin_trap();
    if (oursAccepts && ours.events != theirs.events) __builtin_trap();
    return 0;
}
