// The faces of one font: fontconfig's order of every face for the font asked for, each face
// prepared (our file's rules applied: emboldening, the characters a face only claims taken out)
// and made a cairo FreeType font when a character first needs it; the glyph of each 1252
// character found once; the line's ascent and descent widened to the ink of the characters that
// reach furthest.
#include "platform/vcl/cairo/FaceSet.h"

#include <cairo-ft.h>
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/FontSetup.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TallAndDeep.h"

struct FaceSet::Face {
    FcPattern* pattern = nullptr;  // as prepared for the font asked for
    FcCharSet* charset = nullptr;  // what the face draws, held by the pattern
    cairo_scaled_font_t* font = nullptr;
    bool outline = false;  // false for a bitmap face
    ~Face() {
        if (font) cairo_scaled_font_destroy(font);
        if (pattern) FcPatternDestroy(pattern);
    }
};

namespace {

// The options of an image surface: hinted metrics, which put each advance and the line's ascent
// and descent on whole pixels. Antialiasing and hinting come from the fontconfig file.
const cairo_font_options_t* faceOptions() {
    static cairo_font_options_t* const options = [] {
        cairo_font_options_t* made = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_ON);
        return made;
    }();
    return options;
}

int pixelsUp(double pixels) {
    return static_cast<int>(std::ceil(pixels - 1e-6));
}

// The face's FreeType metrics in pixels (26.6 fixed point scaled by the face's size).
double scaled(FT_Face face, long fontUnits) {
    return FT_MulFix(fontUnits, face->size->metrics.y_scale) / 64.0;
}

// Where an outline face puts its underline (centre, below the baseline) and its stroke (top,
// above the baseline), and how thick; what a face does not say is left as it was.
void measureBars(FT_Face face, double& underlineCentre, double& underlineHeight, double& strikeTop,
                 double& strikeHeight) {
    if (!FT_IS_SCALABLE(face) || !face->size) return;
    if (face->underline_thickness > 0) {
        underlineHeight = scaled(face, face->underline_thickness);
        underlineCentre = -scaled(face, face->underline_position);
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->yStrikeoutSize > 0) {
        strikeTop = scaled(face, os2->yStrikeoutPosition);
        strikeHeight = scaled(face, os2->yStrikeoutSize);
    }
}

}  // namespace

FaceSet& FaceSet::Of(const TFont& font) {
    const std::string family = AnsiToUtf8(font.Name(), TextPolicy::Replace);
    const int height = std::max(1, font.Height());
    const bool bold = font.Style().Contains(fsBold);
    const bool italic = font.Style().Contains(fsItalic);
    const std::string key =
        family + '/' + std::to_string(height) + (bold ? "b" : "") + (italic ? "i" : "");
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<FaceSet>> sets;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<FaceSet>& set = sets[key];
    if (!set) set.reset(new FaceSet(family, height, bold, italic));
    return *set;
}

FaceSet::FaceSet(const std::string& family, int height, bool bold, bool italic) {
    vcl::detail::EnsureFonts();
    m_pattern = FcPatternCreate();
    FcPatternAddString(m_pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(m_pattern, FC_PIXEL_SIZE, height);
    FcPatternAddInteger(m_pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(m_pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, m_pattern, FcMatchPattern);
    cairo_ft_font_options_substitute(faceOptions(), m_pattern);
    FcDefaultSubstitute(m_pattern);
    FcResult result = FcResultNoMatch;
    m_sorted = FcFontSort(nullptr, m_pattern, FcFalse, nullptr, &result);
    if (m_sorted) m_faces.resize(static_cast<std::size_t>(m_sorted->nfont));
    MeasureLine();
}

FaceSet::~FaceSet() {
    m_faces.clear();
    if (m_sorted) FcFontSetDestroy(m_sorted);
    FcPatternDestroy(m_pattern);
}

FaceSet::Face* FaceSet::FaceAt(std::size_t number) {
    if (number >= m_faces.size()) return nullptr;
    std::unique_ptr<Face>& face = m_faces[number];
    if (face) return face.get();
    face = std::make_unique<Face>();
    face->pattern = FcFontRenderPrepare(nullptr, m_pattern, m_sorted->fonts[number]);
    if (!face->pattern) return face.get();
    FcPatternGetCharSet(face->pattern, FC_CHARSET, 0, &face->charset);
    double size = 0;
    if (FcPatternGetDouble(face->pattern, FC_PIXEL_SIZE, 0, &size) != FcResultMatch)
        return face.get();
    // The rules may scale a bitmap face to the size asked for with a matrix of their own.
    cairo_matrix_t matrix;
    FcMatrix* shape = nullptr;
    if (FcPatternGetMatrix(face->pattern, FC_MATRIX, 0, &shape) == FcResultMatch)
        cairo_matrix_init(&matrix, shape->xx, -shape->yx, -shape->xy, shape->yy, 0, 0);
    else
        cairo_matrix_init_identity(&matrix);
    cairo_matrix_scale(&matrix, size, size);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_pattern(face->pattern);
    cairo_scaled_font_t* font =
        cairo_scaled_font_create(fontFace, &matrix, &identity, faceOptions());
    cairo_font_face_destroy(fontFace);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(font);
        return face.get();
    }
    face->font = font;
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(font)) {
        face->outline = FT_IS_SCALABLE(ft) && ft->size;
        cairo_ft_scaled_font_unlock_face(font);
    }
    return face.get();
}

FaceSet::Glyph FaceSet::GlyphOf(unsigned char character) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_known[character]) {
        m_glyphs[character] = Find(character);
        m_known[character] = true;
    }
    return m_glyphs[character];
}

FaceSet::Glyph FaceSet::Find(unsigned char character) {
    // An undefined byte is looked up as the '?' that stands for it in every conversion.
    const char32_t codePoint = CodePointOf(character) ? CodePointOf(character) : U'?';
    Glyph glyph;
    for (std::size_t number = 0; number < m_faces.size(); ++number) {
        // The face as found may only lose characters when prepared: one that lacks the
        // character is passed over without being opened.
        FcCharSet* claimed = nullptr;
        if (FcPatternGetCharSet(m_sorted->fonts[number], FC_CHARSET, 0, &claimed) !=
                FcResultMatch ||
            !FcCharSetHasChar(claimed, codePoint))
            continue;
        Face* face = FaceAt(number);
        if (!face->font || !face->charset || !FcCharSetHasChar(face->charset, codePoint)) continue;
        FT_Face ft = cairo_ft_scaled_font_lock_face(face->font);
        if (!ft) continue;
        const unsigned index = FcFreeTypeCharIndex(ft, codePoint);
        // An outline face advances as the original platform's text output advances it: by the
        // advance its hinting gives the outline at this size, in whole pixels (never that of
        // an embedded bitmap, nor widened for a face made bold). That is what the texts were
        // laid out for, and what the Windows device gets from GDI with the same face.
        FT_Fixed hinted = 0;
        const bool own =
            face->outline && index != 0 &&
            FT_Get_Advance(ft, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP, &hinted) == 0;
        cairo_ft_scaled_font_unlock_face(face->font);
        if (index == 0) continue;
        glyph = Glyph{face->font, index, own ? std::round(hinted / 65536.0) : -1, true};
        break;
    }
    if (!glyph.found) {
        // The first face's empty box stands for a character that no face has.
        for (std::size_t number = 0; number < m_faces.size() && !glyph.face; ++number)
            if (Face* face = FaceAt(number); face->font) glyph = Glyph{face->font, 0, 0, false};
        if (!glyph.face) return glyph;
        glyph.advance = -1;
    }
    if (glyph.advance < 0) {
        cairo_glyph_t drawn{glyph.index, 0, 0};
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(glyph.face, &drawn, 1, &extents);
        glyph.advance = extents.x_advance;
    }
    return glyph;
}

void FaceSet::MeasureLine() {
    cairo_scaled_font_t* first = nullptr;
    for (std::size_t number = 0; number < m_faces.size() && !first; ++number)
        first = FaceAt(number)->font;
    if (!first) return;
    // The line is the face's own ascent and descent scaled, each rounded up: the hinted ones of
    // a bitmap strike stop a pixel short of that. The bars:
    // where the face puts them, else the underline halfway down the descent and the stroke a
    // third of the ascent up.
    cairo_font_extents_t line;
    cairo_scaled_font_extents(first, &line);
    double underlineCentre = line.descent / 2, thickness = std::max(1.0, line.ascent / 12);
    double strikeTop = line.ascent / 3, strikeHeight = thickness;
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(first)) {
        if (ft->size && ft->units_per_EM > 0 && ft->ascender > 0) {
            // A bitmap face (the stand-in for Fixedsys) has its strike's size in pixels.
            const double perUnit = FT_IS_SCALABLE(ft)
                                       ? ft->size->metrics.y_scale / 4194304.0
                                       : double(ft->size->metrics.y_ppem) / ft->units_per_EM;
            line.ascent = ft->ascender * perUnit;
            line.descent = -ft->descender * perUnit;
        }
        measureBars(ft, underlineCentre, thickness, strikeTop, strikeHeight);
        cairo_ft_scaled_font_unlock_face(first);
    }
    m_faceAscent = pixelsUp(line.ascent);
    const int faceDescent = pixelsUp(line.descent);
    const int underlineHeight = std::max(1, static_cast<int>(std::lround(thickness)));
    m_underline = Bar{static_cast<int>(std::lround(underlineCentre - underlineHeight / 2.0)),
                      underlineHeight};
    m_strikeOut = Bar{-static_cast<int>(std::lround(strikeTop)),
                      std::max(1, static_cast<int>(std::lround(strikeHeight)))};

    double inkTop = 0, inkBottom = 0;
    for (const char c : vcl::detail::kTallAndDeep1252) {
        const Glyph glyph = Find(static_cast<unsigned char>(c));
        if (!glyph.face) continue;
        cairo_glyph_t drawn{glyph.index, 0, 0};
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(glyph.face, &drawn, 1, &ink);
        inkTop = std::max(inkTop, -ink.y_bearing);
        inkBottom = std::max(inkBottom, ink.y_bearing + ink.height);
    }
    m_ascent = std::max(m_faceAscent, pixelsUp(inkTop));
    m_descent = std::max(faceDescent, pixelsUp(inkBottom));
}
