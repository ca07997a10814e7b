#pragma once
// Internal to the UI library's Linux build: the faces that draw one font (family, pixel height,
// bold, italic), as our fontconfig file finds them. The first face draws what it covers and sets
// the line; each character it lacks is drawn by the first face after it that has it, in
// fontconfig's order (the stand-ins the file names, then any face). Faces are cairo FreeType
// fonts, made on first use and kept for the process; the sets are shared by every thread.
//
// Everything is in pixels of the target, y down, with the baseline at 0.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TFont;

class FaceSet {
public:
    struct Glyph {
        cairo_scaled_font_t* face = nullptr;  // owned by the set
        unsigned long index = 0;
        double advance = 0;  // in pixels: an outline face's hinted advance, whole
        bool found = false;  // false: no face has the character (the first face's empty box)
    };
    // A horizontal bar: its top below the baseline (negative above it) and its height.
    struct Bar {
        int top = 0, height = 1;
    };

    // The set of the font (its name, height and bold and italic styles), made once per process.
    static FaceSet& Of(const TFont& font);
    ~FaceSet();
    FaceSet(const FaceSet&) = delete;
    FaceSet& operator=(const FaceSet&) = delete;

    // The glyph of a 1252 character.
    Glyph GlyphOf(unsigned char character);

    // The line: the first face's ascent and descent, widened to hold the ink of every 1252
    // character (the marks over capitals reach above some faces' own ascent).
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    // How far the box of a line reaches above the face's own ascent.
    int AboveFaceAscent() const { return m_ascent - m_faceAscent; }
    Bar Underline() const { return m_underline; }
    Bar StrikeOut() const { return m_strikeOut; }

private:
    struct Face;
    FaceSet(const std::string& family, int height, bool bold, bool italic);
    Face* FaceAt(std::size_t number);  // made when first needed; nullptr past the last
    Glyph Find(unsigned char character);
    void MeasureLine();

    std::mutex m_mutex;              // guards the faces and glyphs made on first use
    FcPattern* m_pattern = nullptr;  // the font asked for, as fontconfig completed it
    FcFontSet* m_sorted = nullptr;   // every face, best first
    std::vector<std::unique_ptr<Face>> m_faces;
    std::array<Glyph, 256> m_glyphs{};
    std::array<bool, 256> m_known{};
    int m_faceAscent = 0, m_ascent = 0, m_descent = 0;
    Bar m_underline, m_strikeOut;
};
