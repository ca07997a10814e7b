// Draws the keypad's three button pictures, each in a normal and a disabled version, as 34x34
// 32-bit PNG files. Run at build time; the files become resources of the module.
//
//   IconTool OUTDIR      writes OUTDIR/<name>.png for every picture of the table below
//
// The pictures are drawn, not shipped, so that their look is in code that can be read and
// changed. Each picture fills its whole square with its background colour: the button face
// may differ (only the Correct button's face matches), and a filled square reads the same on
// any face.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kSize = 34;

struct Rgb {
    double r, g, b;
};

constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

constexpr Rgb kDisabled = hex(0xCCCCCC);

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

void drawCancel(cairo_t* cr) { cross(cr, 17, 17, 9, 4); }

void drawCheck(cairo_t* cr) {
    cairo_move_to(cr, 7, 18);
    cairo_line_to(cr, 14, 25);
    cairo_line_to(cr, 27, 10);
    strokeWhite(cr, 4);
}

bool writePicture(const std::string& path, Rgb background, void (*draw)(cairo_t*)) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, background.r, background.g, background.b);
    cairo_paint(cr);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "IconTool: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

struct Picture {
    const char* name;
    Rgb background;
    void (*draw)(cairo_t*);
};

// Keep the names in step with the resource list of the module and the layout's Glyph values.
const Picture kPictures[] = {
    {"ICOCORRIGIR", hex(0x808080), drawBackspace}, {"ICOCORRIGIRDIS", kDisabled, drawBackspace},
    {"ICOCANCELAR", hex(0xE74C3C), drawCancel},    {"ICOCANCELARDIS", kDisabled, drawCancel},
    {"ICOENTER", hex(0x27AE60), drawCheck},        {"ICOENTERDIS", kDisabled, drawCheck},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: IconTool OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const Picture& p : kPictures) {
        if (!writePicture(dir + "/" + p.name + ".png", p.background, p.draw)) return 1;
    }
    return 0;
}
