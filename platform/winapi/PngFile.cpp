#include "platform/winapi/PngFile.h"

#include <zlib.h>

#include <cstdio>
#include <new>

#include "platform/rtl/AnsiString.h"

namespace {

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG chunk: length, type, data, CRC of type and data (big-endian, as PNG wants).
void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    putU32(out, static_cast<std::uint32_t>(crc));
}

// The picture as straight RGBA rows, each after its filter byte (0: none).
std::vector<std::uint8_t> rgbaRows(const PixelBuffer& picture) {
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(picture.Height()) *
                 (1 + 4 * static_cast<std::size_t>(picture.Width())));
    for (int y = 0; y < picture.Height(); ++y) {
        rows.push_back(0);
        const std::uint32_t* row = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t argb = StraightArgb(row[x]);
            for (const int shift : {16, 8, 0, 24})
                rows.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    }
    return rows;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PixelBuffer& picture) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(picture.Width()));
    putU32(header, static_cast<std::uint32_t>(picture.Height()));
    header.insert(header.end(),
                  {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, filters, no interlace
    putChunk(png, "IHDR", header);
    const std::vector<std::uint8_t> rows = rgbaRows(picture);
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // Only a lack of memory makes compress2 fail on a buffer of compressBound's size.
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    packed.resize(packedSize);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

bool WritePngFile(const PixelBuffer& picture, const AnsiString& fileName) {
    const std::vector<std::uint8_t> png = EncodePng(picture);
    // The name meets the file system in its own form: UTF-16 on Windows, UTF-8 on Linux.
#ifdef _WIN32
    const std::u16string name = AnsiToUtf16(fileName);
    std::FILE* f = _wfopen(reinterpret_cast<const wchar_t*>(name.c_str()), L"wb");
#else
    std::FILE* f = std::fopen(AnsiToUtf8(fileName).c_str(), "wb");
#endif
    if (!f) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && written;
}
