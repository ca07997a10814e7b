// Draws the keypad's three button pictures, each in a normal and a disabled version, as 34x34
// 32-bit PNG files. Run at build time; the files become resources of the module.
//
//   IconTool OUTDIR      writes OUTDIR/<name>.png for every picture of the table below
//
// The pictures are drawn, not shipped, so that their look is in code that can be read and
// changed; they are drawn with the UI library's canvas and written by the OS-call layer's PNG
// writer (8-bit RGBA, colour type 6, whatever the picture holds).
// Only the white mark is drawn; the rest of the square is transparent, so the button's face (its
// normal, pressed or disabled colour) shows all around the mark. A filled square would stand out
// on every face but the one of its own colour.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TCanvas.h"
#include "platform/winapi/PngFile.h"

namespace {

constexpr int kSize = 34;

// Round ends and corners, so that the marks look drawn with a pen.
TStrokeStyle white(double width) {
    return TStrokeStyle{clWhite, width, psSolid, true};
}

// Both strokes of the X in one outline, so that where they cross is drawn once.
void cross(TCanvas& canvas, double cx, double cy, double half, double width) {
    const TPolyline strokes[] = {
        {{{cx - half, cy - half}, {cx + half, cy + half}}, false},
        {{{cx + half, cy - half}, {cx - half, cy + half}}, false},
    };
    canvas.StrokeLines(strokes, white(width));
}

// A tag pointing left (the backspace key's symbol) with an X inside.
void drawBackspace(TCanvas& canvas) {
    const TPolyline tag[] = {{{{4, 17}, {12, 8}, {30, 8}, {30, 26}, {12, 26}}, true}};
    canvas.StrokeLines(tag, white(2.5));
    cross(canvas, 20.5, 17, 4.5, 2.5);
}

void drawCancel(TCanvas& canvas) {
    cross(canvas, 17, 17, 9, 4);
}

void drawCheck(TCanvas& canvas) {
    const TPolyline check[] = {{{{7, 18}, {14, 25}, {27, 10}}, false}};
    canvas.StrokeLines(check, white(4));
}

bool writePicture(const std::string& path, void (*draw)(TCanvas&)) {
    TBitmap picture;
    picture.SetSize(kSize, kSize);
    draw(picture.Canvas());
    const bool ok = WritePngFile(picture.Pixels(), Utf8ToAnsi(path, TextPolicy::Replace));
    if (!ok) std::fprintf(stderr, "IconTool: cannot write %s\n", path.c_str());
    return ok;
}

struct Picture {
    const char* name;
    void (*draw)(TCanvas&);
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
