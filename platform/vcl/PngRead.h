#pragma once
// Internal to the UI library: PNG data decoded into a picture's pixels (premultiplied, whatever
// the PNG held), by the platform's decoder: cairo's on Linux, stb's on Windows. Both premultiply
// with the same rounding, so a picture has the same bytes on either.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/rtl/AnsiString.h"
#include "platform/winapi/PixelBuffer.h"

// Nothing when the data is not a whole PNG.
std::optional<PixelBuffer> ReadPng(std::span<const std::uint8_t> data);
// Nothing when the file cannot be read or is not a PNG.
std::optional<PixelBuffer> ReadPngFile(const AnsiString& fileName);
