#pragma once
// Pictures as PNG files: 8-bit RGBA (colour type 6) whatever the picture holds, so that an opaque
// picture keeps its alpha channel and every file reads back as 32 bits. The colour is written
// straight (alpha undone with StraightArgb, rounded to nearest) as PNG wants it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/winapi/PixelBuffer.h"

// The whole file in memory.
std::vector<std::uint8_t> EncodePng(const PixelBuffer& picture);
// Writes the file of that 1252 name; false when it cannot be written (errno says why). A name
// with a byte that 1252 leaves undefined is an EConvertError.
bool WritePngFile(const PixelBuffer& picture, const AnsiString& fileName);
