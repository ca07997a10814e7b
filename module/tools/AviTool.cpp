// Writes the module's "SHOWAVI" clip: an uncompressed RIFF AVI of 31 frames, 145 x 5 pixels,
// 16-bit colour (RGB 5-5-5 bottom-up DIB rows, each padded to 4 bytes), 12 frames a second, with
// an index. No code of the module plays it; it is carried for the host.
//
//   AviTool OUTFILE
//
// The picture: a blue block that sweeps the strip from left to right on a light grey ground.
//
// Byte order is little-endian throughout, as the format requires; every header size below is
// the format's fixed size, and the RIFF and LIST sizes are patched once their contents are known.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 145;
constexpr std::uint32_t kHeight = 5;
constexpr std::uint32_t kFrames = 31;
constexpr std::uint32_t kRate = 12;
constexpr std::uint32_t kStride = (kWidth * 2 + 3) / 4 * 4;  // 292
constexpr std::uint32_t kFrameBytes = kStride * kHeight;     // 1460

class Writer {
public:
    void u16(std::uint16_t v) {
        m_bytes.push_back(static_cast<std::uint8_t>(v));
        m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void fourcc(const char (&c)[5]) { m_bytes.insert(m_bytes.end(), c, c + 4); }
    // Starts a chunk and returns the offset of its size field, for patch().
    std::size_t chunk(const char (&id)[5]) {
        fourcc(id);
        const std::size_t at = m_bytes.size();
        u32(0);
        return at;
    }
    std::size_t list(const char (&id)[5], const char (&kind)[5]) {
        const std::size_t at = chunk(id);
        fourcc(kind);
        return at;
    }
    // The chunk's size counts what follows its size field.
    void patch(std::size_t sizeAt) {
        const auto size = static_cast<std::uint32_t>(m_bytes.size() - sizeAt - 4);
        for (int i = 0; i < 4; ++i)
            m_bytes[sizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    std::size_t size() const { return m_bytes.size(); }
    void bytes(const std::vector<std::uint8_t>& b) {
        m_bytes.insert(m_bytes.end(), b.begin(), b.end());
    }
    const std::vector<std::uint8_t>& data() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

constexpr std::uint16_t rgb555(unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

std::vector<std::uint8_t> frame(std::uint32_t index) {
    constexpr std::uint32_t block = 24;
    const std::uint32_t left = index * (kWidth - block) / (kFrames - 1);
    std::vector<std::uint8_t> pixels(kFrameBytes, 0);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            const bool inBlock = x >= left && x < left + block;
            const std::uint16_t c = inBlock ? rgb555(0x1F, 0x5F, 0xAF) : rgb555(0xE0, 0xE0, 0xE0);
            const std::size_t at = y * kStride + x * 2;
            pixels[at] = static_cast<std::uint8_t>(c);
            pixels[at + 1] = static_cast<std::uint8_t>(c >> 8);
        }
    }
    return pixels;
}

std::vector<std::uint8_t> buildAvi() {
    constexpr std::uint32_t AVIF_HASINDEX = 0x10;
    constexpr std::uint32_t AVIIF_KEYFRAME = 0x10;
    Writer w;
    const std::size_t riff = w.list("RIFF", "AVI ");

    const std::size_t hdrl = w.list("LIST", "hdrl");
    const std::size_t avih = w.chunk("avih");
    w.u32(1000000 / kRate);      // microseconds per frame
    w.u32(kFrameBytes * kRate);  // max bytes per second
    w.u32(0);                    // padding granularity
    w.u32(AVIF_HASINDEX);
    w.u32(kFrames);
    w.u32(0);            // initial frames
    w.u32(1);            // streams
    w.u32(kFrameBytes);  // suggested buffer size
    w.u32(kWidth);
    w.u32(kHeight);
    for (int i = 0; i < 4; ++i) w.u32(0);
    w.patch(avih);

    const std::size_t strl = w.list("LIST", "strl");
    const std::size_t strh = w.chunk("strh");
    w.fourcc("vids");
    w.fourcc("DIB ");
    w.u32(0);            // flags
    w.u16(0);            // priority
    w.u16(0);            // language
    w.u32(0);            // initial frames
    w.u32(1);            // scale
    w.u32(kRate);        // rate: rate / scale frames a second
    w.u32(0);            // start
    w.u32(kFrames);      // length
    w.u32(kFrameBytes);  // suggested buffer size
    w.u32(0xFFFFFFFF);   // quality: default
    w.u32(0);            // sample size: varies (one frame a chunk)
    w.u16(0);
    w.u16(0);
    w.u16(static_cast<std::uint16_t>(kWidth));
    w.u16(static_cast<std::uint16_t>(kHeight));
    w.patch(strh);

    const std::size_t strf = w.chunk("strf");
    w.u32(40);  // BITMAPINFOHEADER size
    w.u32(kWidth);
    w.u32(kHeight);  // positive: bottom-up
    w.u16(1);        // planes
    w.u16(16);       // bits per pixel
    w.u32(0);        // BI_RGB: uncompressed
    w.u32(kFrameBytes);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.patch(strf);
    w.patch(strl);
    w.patch(hdrl);

    const std::size_t movi = w.list("LIST", "movi");
    const std::size_t moviData = movi + 4;  // index offsets count from the "movi" fourcc
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        offsets.push_back(static_cast<std::uint32_t>(w.size() - moviData));
        const std::size_t c = w.chunk("00db");
        w.bytes(frame(i));
        w.patch(c);
    }
    w.patch(movi);

    const std::size_t idx1 = w.chunk("idx1");
    for (std::uint32_t off : offsets) {
        w.fourcc("00db");
        w.u32(AVIIF_KEYFRAME);
        w.u32(off);
        w.u32(kFrameBytes);
    }
    w.patch(idx1);
    w.patch(riff);
    return w.data();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: AviTool OUTFILE\n");
        return 2;
    }
    const std::vector<std::uint8_t> avi = buildAvi();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(avi.data(), 1, avi.size(), f) == avi.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "AviTool: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
