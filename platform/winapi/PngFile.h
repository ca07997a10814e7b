#pragma once
// Pictures as PNG files: 8-bit RGBA (colour type 6) whatever the picture holds, so that an opaque
// picture keeps its alpha channel and every file reads back as 32 bits. The colour is written
// straight (alpha undone with StraightArgb, rounded to nearest) as PNG wants it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/winapi/PixelBuffer.h"

// The whole file in memory.
std::vector<std::uint8_t> EncodePng(const PixelBuffer& picture);
// Writes the file at the UTF-8 path; false when it cannot be written (errno says why).
bool WritePngFile(const PixelBuffer& picture, const std::string& utf8Path);
