#pragma once
// A reader of JSON text (RFC 8259) that hands each value to a handler as it meets it and keeps
// nothing of the document: a --packet file of 100,000 payment types is read in one pass, at a
// few instructions a byte, and memory does not grow with it.
//
// The handler sees what a tree would hold, in document order: StartArray, the values, EndArray;
// StartObject, then Key and a value for each member, EndObject. A handler that refuses what it
// is given throws; the reader stops there.
//
// Hazard: the texts handed to String and Key are views into the document or into the reader's
// own buffer (a text with escapes), valid only during the call. Copy what must be kept.
//
// Any syntax error (a bad token, a text that is not UTF-8, a control character in a text, a lone
// UTF-16 surrogate, anything after the document) is an EUsageError naming the source, the line
// and the column, by JsonSyntax. Numbers without a fraction or exponent are read as integers
// first, so "-0" is 0; one beyond the double range is an error, one too small for it 0.
#include <string>
#include <string_view>

namespace poshost {

class JsonHandler {
public:
    virtual ~JsonHandler() = default;
    virtual void Null() = 0;
    virtual void Boolean(bool value) = 0;
    virtual void Number(double value) = 0;
    virtual void String(std::string_view utf8) = 0;
    virtual void Key(std::string_view utf8) = 0;
    virtual void StartObject() = 0;
    virtual void EndObject() = 0;
    virtual void StartArray() = 0;
    virtual void EndArray() = 0;
};

// `where` names the source in messages (a file name, "amostra").
void ReadJson(std::string_view text, const std::string& where, JsonHandler& handler);

}  // namespace poshost
