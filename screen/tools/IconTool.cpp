// Draws the keypad's three button pictures, each in a normal and a disabled version, as 34x34
// 32-bit PNG files. Run at build time; the files become resources of the module.
//
//   IconTool OUTDIR      writes OUTDIR/<name>.png for every picture of the table below
//
// The pictures are drawn, not shipped, so that their look is in code that can be read and
// changed. They are written as 8-bit RGBA PNG (colour type 6) by the small encoder below, since
// cairo's own writer drops the alpha channel of an opaque picture and would give 24 bits.
// Only the white mark is drawn; the rest of the square is transparent, so the button's face (its
// normal, pressed or disabled colour) shows all around the mark. A filled square would stand out
// on every face but the one of its own colour.
#include <cairo.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/winapi/StraightArgb.h"

namespace {

constexpr int kSize = 34;

void strokeWhite(cairo_t* cr, double width) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void cross(cairo_t* cr, double cx, double cy, double half, double width) {
    cairo_move_to(cr, cx - half, cy - half);
    cairo_line_to(cr, cx + half, cy + half);
    cairo_move_to(cr, cx + half, cy - half);
    cairo_line_to(cr, cx - half, cy + half);
    strokeWhite(cr, width);
}

// A tag pointing left (the backspace key's symbol) with an X inside.
void drawBackspace(cairo_t* cr) {
    cairo_move_to(cr, 4, 17);
    cairo_line_to(cr, 12, 8);
    cairo_line_to(cr, 30, 8);
    cairo_line_to(cr, 30, 26);
    cairo_line_to(cr, 12, 26);
    cairo_close_path(cr);
    strokeWhite(cr, 2.5);
    cross(cr, 20.5, 17, 4.5, 2.5);
}

void drawCancel(cairo_t* cr) {
    cross(cr, 17, 17, 9, 4);
}

void drawCheck(cairo_t* cr) {
    cairo_move_to(cr, 7, 18);
    cairo_line_to(cr, 14, 25);
    cairo_line_to(cr, 27, 10);
    strokeWhite(cr, 4);
}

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

// The surface's premultiplied native-endian ARGB as straight RGBA rows, each with filter 0.
std::vector<std::uint8_t> rgbaRows(cairo_surface_t* surface) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < kSize; ++y) {
        rows.push_back(0);
        for (int x = 0; x < kSize; ++x) {
            std::uint32_t p;
            std::memcpy(&p, data + y * stride + x * 4, 4);
            const std::uint32_t argb = StraightArgb(p);
            for (const int shift : {16, 8, 0, 24})
                rows.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    }
    return rows;
}

bool writePng(const std::string& path, cairo_surface_t* surface) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    putU32(ihdr, kSize);
    putU32(ihdr, kSize);
    ihdr.insert(ihdr.end(),
                {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, filters, no interlace
    putChunk(png, "IHDR", ihdr);
    const std::vector<std::uint8_t> rows = rgbaRows(surface);
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) !=
        Z_OK)
        return false;
    packed.resize(packedSize);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

bool writePicture(const std::string& path, void (*draw)(cairo_t*)) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool ok = writePng(path, surface);
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "IconTool: cannot write %s\n", path.c_str());
    return ok;
}

struct Picture {
    const char* name;
    void (*draw)(cairo_t*);
};

// Keep the names in step with the resource list of the module and the layout's Glyph values.
// The disabled pictures are the same marks: the disabled face's grey is what tells the state.
const Picture kPictures[] = {
    {"ICOCORRIGIR", drawBackspace}, {"ICOCORRIGIRDIS", drawBackspace}, {"ICOCANCELAR", drawCancel},
    {"ICOCANCELARDIS", drawCancel}, {"ICOENTER", drawCheck},           {"ICOENTERDIS", drawCheck},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: IconTool OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const Picture& p : kPictures) {
        if (!writePicture(dir + "/" + p.name + ".png", p.draw)) return 1;
    }
    return 0;
}
