#include "apps/pos-host/EUsageError.h"

#include "platform/rtl/EConvertError.h"

namespace poshost {

EUsageError::~EUsageError() = default;

EUsageError EUsageError::FromUtf8(const std::string& utf8) {
    return EUsageError(Utf8ToAnsiLossy(utf8));
}

std::string MessageUtf8(const Exception& error) {
    return AnsiToUtf8Lossy(error.Message());
}

std::string AnsiToUtf8Lossy(const AnsiString& ansi) {
    try {
        return AnsiToUtf8(ansi);
    } catch (const EConvertError&) {
    }
    std::string out;
    for (const char c : ansi) {
        try {
            out += AnsiToUtf8(std::string(1, c));
        } catch (const EConvertError&) {
            out += '?';
        }
    }
    return out;
}

AnsiString Utf8ToAnsiLossy(const std::string& utf8) {
    try {
        return Utf8ToAnsi(utf8);
    } catch (const EConvertError&) {
    }
    AnsiString out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + length > utf8.size())
            length = 1;
        try {
            out += Utf8ToAnsi(std::string_view(utf8).substr(i, length));
        } catch (const EConvertError&) {
            out += '?';
        }
        i += length;
    }
    return out;
}

}  // namespace poshost
