// The canvas device on Windows. Sections: GDI+ started once; pixels and colours; figures as
// polygons; outlines widened by GDI+; text through GDI masks; the device's calls; the devices
// TCanvasDevice hands out.
#include "platform/vcl/gdiplus/GdiPlusCanvasDevice.h"

// GDI+'s headers want min and max as the Windows headers define them without NOMINMAX.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
// The layer's headers take <windows.h> lean and without RGB; GDI+'s want both.
#include <objidl.h>
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#include <gdiplus.h>
#undef RGB

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <string_view>

#include "platform/rtl/RtlWin32.h"
#include "platform/vcl/FontSetup.h"
#include "platform/vcl/LineBreaker.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TallAndDeep.h"
#include "platform/vcl/gdiplus/CoverageRaster.h"
#include "platform/winapi/Windows.h"

namespace {

// GDI+ started once.

void ensureGdiPlus() {
    static std::once_flag started;
    std::call_once(started, [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

// Pixels and colours: premultiplied 0xAARRGGBB, products of 8-bit values rounded as the cairo
// device's are, so that both draw the same bytes where they draw the same cover.

constexpr std::uint32_t mul(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

std::uint32_t opaque(TColor color) {
    return 0xFF000000u | std::uint32_t(GetRValue(color)) << 16 |
           std::uint32_t(GetGValue(color)) << 8 | std::uint32_t(GetBValue(color));
}

// The source (premultiplied), seen through `cover`, over the destination.
std::uint32_t over(std::uint32_t source, std::uint32_t cover, std::uint32_t destination) {
    if (cover == 255 && source >> 24 == 255) return source;
    if (cover == 0) return destination;
    if (cover != 255) {
        source = mul(source >> 24, cover) << 24 | mul((source >> 16) & 0xFF, cover) << 16 |
                 mul((source >> 8) & 0xFF, cover) << 8 | mul(source & 0xFF, cover);
    }
    const std::uint32_t rest = 255 - (source >> 24);
    if (rest == 0) return source;
    std::uint32_t out = 0;
    for (const int shift : {24, 16, 8, 0}) {
        const std::uint32_t v =
            ((source >> shift) & 0xFF) + mul((destination >> shift) & 0xFF, rest);
        out |= std::min<std::uint32_t>(v, 255) << shift;
    }
    return out;
}

// Figures as polygons.

using Polygons = std::vector<std::vector<TPointF>>;

// Points along a quarter of an ellipse close enough that no chord strays a tenth of a pixel.
int segmentsFor(double radius, double angle) {
    if (radius <= 0.1) return 1;
    const double step = 2 * std::acos(std::max(-1.0, 1 - 0.1 / radius));
    return std::max(1, static_cast<int>(std::ceil(angle / step)));
}

void arc(std::vector<TPointF>& out, double cx, double cy, double rx, double ry, double from,
         double to) {
    const int n = segmentsFor(std::max(rx, ry), std::abs(to - from));
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        out.push_back(TPointF{cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
}

// Clockwise on the screen from the top-left, as the cairo device's paths run (dashes start
// where the path does).
std::vector<TPointF> outlineOf(const TFigure& figure, double dx, double dy) {
    const double l = figure.box.left + dx, t = figure.box.top + dy;
    const double r = figure.box.right + dx, b = figure.box.bottom + dy;
    std::vector<TPointF> points;
    if (r <= l || b <= t) return points;
    constexpr double pi = std::numbers::pi;
    double rx = std::min(figure.rx, (r - l) / 2), ry = std::min(figure.ry, (b - t) / 2);
    switch (figure.kind) {
        case TFigure::Kind::Ellipse:
            arc(points, (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, -pi, pi);
            points.pop_back();
            return points;
        case TFigure::Kind::RoundRect:
            if (rx > 0 && ry > 0) {
                arc(points, r - rx, t + ry, rx, ry, -pi / 2, 0);
                arc(points, r - rx, b - ry, rx, ry, 0, pi / 2);
                arc(points, l + rx, b - ry, rx, ry, pi / 2, pi);
                arc(points, l + rx, t + ry, rx, ry, pi, 3 * pi / 2);
                return points;
            }
            [[fallthrough]];
        case TFigure::Kind::Rectangle:
            return {TPointF{l, t}, TPointF{r, t}, TPointF{r, b}, TPointF{l, b}};
    }
    return points;
}

GdiPlusCanvasDevice::Box boundsOf(const Polygons& polygons) {
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    for (const auto& polygon : polygons) {
        for (const TPointF& p : polygon) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            b = std::max(b, p.y);
        }
    }
    if (r < l) return {};
    return {static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
            static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(b))};
}

GdiPlusCanvasDevice::Box intersect(GdiPlusCanvasDevice::Box a, GdiPlusCanvasDevice::Box b) {
    GdiPlusCanvasDevice::Box r{std::max(a.left, b.left), std::max(a.top, b.top),
                               std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.Empty()) return {};
    return r;
}

bool isWhole(double v) {
    return v == std::floor(v);
}

}  // namespace

// Text through GDI masks.

namespace {

struct FontKey {
    std::wstring face;
    int height;
    int style;
    bool operator<(const FontKey& o) const {
        return std::tie(face, height, style) < std::tie(o.face, o.height, o.style);
    }
};

// How far the ink of the font's 1252 characters reaches above and below the baseline, beyond
// the face's own ascent and descent (the marks over capitals reach above some faces' ascent).
struct InkReach {
    int ascent = 0, descent = 0;
};

// What GDI draws of one font, found once per font.
struct FaceFacts {
    InkReach reach;
    // The 1252 characters that the font's face lacks (or draws as something else) and that
    // the fallback face draws in their place.
    std::wstring fromFallback;
};

const std::wstring& tallAndDeep1252() {
    static const std::wstring text = rtl::win32::Wide(vcl::detail::kTallAndDeep1252);
    return text;
}

// Every printable character of code page 1252.
const std::wstring& printable1252() {
    static const std::wstring text = [] {
        std::string bytes;
        for (int c = 0x20; c < 0x100; ++c)
            if (c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
                bytes += static_cast<char>(c);
        return rtl::win32::Wide(bytes);
    }();
    return text;
}

// The face that draws what the font's face lacks, in the same kind: a fixed-pitch one for a
// fixed-pitch face (whose cell it is drawn in), else a proportional one. The pitch and family
// let GDI choose a face of that kind where the named one is missing.
LOGFONTW fallbackOf(LOGFONTW lf, bool fixedPitch) {
    const std::wstring face = fixedPitch ? L"Courier New" : L"Arial";
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), L'\0');
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    lf.lfPitchAndFamily = fixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    return lf;
}

// The characters of `text` that the font selected into the DC has a glyph for.
std::wstring presentIn(HDC dc, const std::wstring& text) {
    if (text.empty()) return {};
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return {};
    std::wstring present;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (glyphs[i] != 0xFFFF) present += text[i];
    return present;
}

// A tab is a space, as on Linux; the other control characters take no room, since a face has no
// glyph for them but a block or an empty box. Line breaks are the line breaker's.
AnsiString withoutControls(const AnsiString& text) {
    AnsiString shown;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t')
            shown += ' ';
        else if ((u >= 0x20 && u != 0x7F) || c == '\r' || c == '\n')
            shown += c;
    }
    return shown;
}

}  // namespace

// One font selected into a memory DC of its own: measures, lines and masks. A character the
// font's face lacks is drawn by the fallback face on the same baseline: in the face's cell when
// the face is of fixed pitch (so that a list's columns stay), else at its own advance.
class GdiPlusCanvasDevice::Text {
public:
    explicit Text(const TFont& font) : m_dc(CreateCompatibleDC(nullptr)) {
        vcl::detail::EnsureFonts();  // before GDI first looks a face up
        const TFontStyles style = font.Style();
        LOGFONTW lf{};
        lf.lfHeight = -std::max(1, font.Height());  // negative: the character height
        lf.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style.Contains(fsItalic);
        lf.lfUnderline = style.Contains(fsUnderline);
        lf.lfStrikeOut = style.Contains(fsStrikeOut);
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = ANTIALIASED_QUALITY;  // grey, not coloured: the grey is the cover
        const std::wstring face = rtl::win32::Wide(font.Name(), TextPolicy::Replace);
        face.copy(lf.lfFaceName, LF_FACESIZE - 1);
        m_font = CreateFontIndirectW(&lf);
        m_old = SelectObject(m_dc, m_font);
        GetTextMetricsW(m_dc, &m_metrics);
        // GDI sets TMPF_FIXED_PITCH for a face of variable pitch, whatever its name says.
        m_cell = (m_metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? 0 : m_metrics.tmAveCharWidth;
        m_fallbackLogFont = fallbackOf(lf, m_cell > 0);
        m_facts =
            &factsOf(FontKey{face, lf.lfHeight,
                             int(style.Contains(fsBold)) | int(style.Contains(fsItalic)) << 1},
                     font.Name());
    }
    ~Text() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        if (m_fallback) DeleteObject(m_fallback);
        DeleteDC(m_dc);
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // From one line's top to the next: the face's line with the ink's reach beyond it.
    int Pitch() const { return m_facts->reach.ascent + m_facts->reach.descent; }

    int Width(const std::wstring& line) const {
        int width = 0;
        for (const Run& run : runs(line)) width += run.width;
        return width;
    }

    // The text's lines, as LineBreaker breaks them with this font's advances.
    std::vector<std::wstring> Lines(const AnsiString& text, std::optional<int> wrapWidth) const {
        const AnsiString shown = withoutControls(text);
        const auto wide = [&](std::size_t begin, std::size_t end) {
            return rtl::win32::Wide(std::string_view(shown).substr(begin, end - begin),
                                    TextPolicy::Replace);
        };
        std::vector<std::wstring> lines;
        for (const LineBreaker::Line& line : LineBreaker::Break(
                 shown, wrapWidth,
                 [&](std::size_t begin, std::size_t end) { return Width(wide(begin, end)); }))
            lines.push_back(wide(line.begin, line.end));
        return lines;
    }

    // The line white on black, the ink's top reach at the mask's top, `margin` pixels left of
    // the line's start (italics and overhangs reach beyond the advance): the grey of each pixel.
    std::vector<std::uint8_t> Mask(const std::wstring& line, int margin, int width) const {
        const int height = Pitch();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height);
        if (!bitmap) return mask;
        HGDIOBJ old = SelectObject(m_dc, bitmap);
        SetTextColor(m_dc, 0x00FFFFFF);  // white
        SetBkMode(m_dc, TRANSPARENT);
        SetTextAlign(m_dc, TA_LEFT | TA_BASELINE);
        int x = margin;
        for (const Run& run : runs(line)) {
            const std::wstring text = line.substr(run.begin, run.end - run.begin);
            if (!run.fallback) {
                TextOutW(m_dc, x, m_facts->reach.ascent, text.c_str(),
                         static_cast<int>(text.size()));
            } else {
                SelectObject(m_dc, fallbackFont());
                if (m_cell > 0) {
                    // Each character in a cell of the face's, centred in it.
                    for (std::size_t i = 0; i < text.size(); ++i) {
                        const int own = extent(text.substr(i, 1));
                        TextOutW(m_dc, x + static_cast<int>(i) * m_cell + (m_cell - own) / 2,
                                 m_facts->reach.ascent, &text[i], 1);
                    }
                } else {
                    TextOutW(m_dc, x, m_facts->reach.ascent, text.c_str(),
                             static_cast<int>(text.size()));
                }
                SelectObject(m_dc, m_font);
            }
            x += run.width;
        }
        GdiFlush();
        const auto* px = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const std::uint32_t p = px[i];
            mask[i] =
                static_cast<std::uint8_t>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
        }
        SelectObject(m_dc, old);
        DeleteObject(bitmap);
        return mask;
    }

    int Margin() const { return m_metrics.tmHeight / 2 + 2; }

private:
    // A piece of a line drawn by one face, and its width.
    struct Run {
        std::size_t begin = 0, end = 0;
        bool fallback = false;
        int width = 0;
    };

    std::vector<Run> runs(const std::wstring& line) const {
        std::vector<Run> pieces;
        const std::wstring& others = m_facts->fromFallback;
        for (std::size_t begin = 0; begin < line.size();) {
            const bool fallback = others.find(line[begin]) != std::wstring::npos;
            std::size_t end = begin + 1;
            while (end < line.size() && (others.find(line[end]) != std::wstring::npos) == fallback)
                ++end;
            Run run{begin, end, fallback, 0};
            const std::wstring text = line.substr(begin, end - begin);
            if (!fallback) {
                run.width = extent(text);
            } else if (m_cell > 0) {
                run.width = m_cell * static_cast<int>(text.size());
            } else {
                SelectObject(m_dc, fallbackFont());
                run.width = extent(text);
                SelectObject(m_dc, m_font);
            }
            pieces.push_back(run);
            begin = end;
        }
        return pieces;
    }

    // The advance of the text in the font selected into the DC.
    int extent(const std::wstring& text) const {
        if (text.empty()) return 0;
        SIZE size{};
        GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    HFONT fallbackFont() const {
        if (!m_fallback) m_fallback = CreateFontIndirectW(&m_fallbackLogFont);
        return m_fallback;
    }

    // How far the glyph of `c` in the font selected into the DC reaches; false when GDI has no
    // outline metrics for it (a raster face).
    static bool reachOf(HDC dc, wchar_t c, InkReach& reach) {
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS glyph{};
        if (GetGlyphOutlineW(dc, c, GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR)
            return false;
        reach.ascent = std::max(reach.ascent, static_cast<int>(glyph.gmptGlyphOrigin.y));
        reach.descent = std::max(reach.descent, static_cast<int>(glyph.gmBlackBoxY) -
                                                    static_cast<int>(glyph.gmptGlyphOrigin.y));
        return true;
    }

    // Which characters the fallback draws, and the ink's reach with them: once per font.
    const FaceFacts& factsOf(const FontKey& key, const AnsiString& family) const {
        static std::mutex mutex;
        static std::map<FontKey, FaceFacts> cache;  // never erased: its entries stay put
        std::lock_guard<std::mutex> lock(mutex);
        auto found = cache.find(key);
        if (found != cache.end()) return found->second;
        FaceFacts facts;
        std::wstring lacked = vcl::detail::MisdrawnByAddedFace(family);
        const std::wstring present = presentIn(m_dc, printable1252());
        if (!present.empty()) {
            for (const wchar_t c : printable1252())
                if (present.find(c) == std::wstring::npos && lacked.find(c) == std::wstring::npos)
                    lacked += c;
        }
        facts.reach = InkReach{m_metrics.tmAscent, m_metrics.tmDescent};
        for (const wchar_t c : tallAndDeep1252())
            if (lacked.find(c) == std::wstring::npos) reachOf(m_dc, c, facts.reach);
        if (!lacked.empty()) {
            SelectObject(m_dc, fallbackFont());
            facts.fromFallback = presentIn(m_dc, lacked);
            for (const wchar_t c : tallAndDeep1252())
                if (facts.fromFallback.find(c) != std::wstring::npos) reachOf(m_dc, c, facts.reach);
            SelectObject(m_dc, m_font);
        }
        return cache.emplace(key, std::move(facts)).first->second;
    }

    HDC m_dc;
    HFONT m_font = nullptr;
    HGDIOBJ m_old = nullptr;
    TEXTMETRICW m_metrics{};
    int m_cell = 0;  // the advance of every character of a fixed-pitch face; 0 when proportional
    LOGFONTW m_fallbackLogFont{};
    mutable HFONT m_fallback = nullptr;  // made when first needed
    const FaceFacts* m_facts = nullptr;
};

// The device's calls.

GdiPlusCanvasDevice::GdiPlusCanvasDevice(PixelBuffer& target)
    : GdiPlusCanvasDevice(target.Bytes(), target.Width(), target.Height(), target.Stride()) {}

GdiPlusCanvasDevice::GdiPlusCanvasDevice(std::uint8_t* top, int width, int height,
                                         std::ptrdiff_t stride)
    : m_top(top), m_width(width), m_height(height), m_stride(stride) {
    m_state.box = Box{0, 0, width, height};
    if (!top) m_state.box = {};
}

GdiPlusCanvasDevice::~GdiPlusCanvasDevice() = default;

std::uint32_t* GdiPlusCanvasDevice::row(int y) const noexcept {
    return reinterpret_cast<std::uint32_t*>(m_top + y * m_stride);
}

const std::uint8_t* GdiPlusCanvasDevice::clipRow(int y) const noexcept {
    if (!m_state.mask) return nullptr;
    const int w = m_state.box.right - m_state.box.left;
    return m_state.mask->data() + static_cast<std::size_t>(y - m_state.box.top) * w;
}

std::uint8_t GdiPlusCanvasDevice::clipAt(int x, int y) const noexcept {
    if (!m_state.mask) return 255;
    const int w = m_state.box.right - m_state.box.left;
    return (
        *m_state.mask)[static_cast<std::size_t>(y - m_state.box.top) * w + (x - m_state.box.left)];
}

void GdiPlusCanvasDevice::Save() {
    m_saved.push_back(m_state);
}

void GdiPlusCanvasDevice::Restore() {
    if (m_saved.empty()) return;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
}

void GdiPlusCanvasDevice::Translate(double dx, double dy) {
    m_state.dx += dx;
    m_state.dy += dy;
}

void GdiPlusCanvasDevice::Clip(const TFigure& figure) {
    const Polygons polygons = polygonsOf(figure);
    const Box box = intersect(m_state.box, boundsOf(polygons));
    const bool plain = figure.kind == TFigure::Kind::Rectangle && !polygons.empty() &&
                       std::all_of(polygons[0].begin(), polygons[0].end(),
                                   [](TPointF p) { return isWhole(p.x) && isWhole(p.y); });
    std::shared_ptr<std::vector<std::uint8_t>> mask;
    if (!box.Empty() && (!plain || m_state.mask)) {
        CoverageRaster raster(box.left, box.top, box.right - box.left, box.bottom - box.top);
        if (plain) {
            const std::vector<TPointF> all{TPointF{double(box.left), double(box.top)},
                                           TPointF{double(box.right), double(box.top)},
                                           TPointF{double(box.right), double(box.bottom)},
                                           TPointF{double(box.left), double(box.bottom)}};
            raster.AddPolygon(all);
        } else {
            for (const auto& polygon : polygons) raster.AddPolygon(polygon);
        }
        mask = std::make_shared<std::vector<std::uint8_t>>(raster.Resolve());
        const int w = box.right - box.left;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                std::uint8_t& m =
                    (*mask)[static_cast<std::size_t>(y - box.top) * w + (x - box.left)];
                m = static_cast<std::uint8_t>(mul(m, clipAt(x, y)));
            }
    }
    m_state.box = box;
    m_state.mask = std::move(mask);
}

TRectF GdiPlusCanvasDevice::ClipBounds() const {
    if (m_state.box.Empty()) return {};
    return TRectF{m_state.box.left - m_state.dx, m_state.box.top - m_state.dy,
                  m_state.box.right - m_state.dx, m_state.box.bottom - m_state.dy};
}

std::vector<std::vector<TPointF>> GdiPlusCanvasDevice::polygonsOf(const TFigure& figure) const {
    std::vector<TPointF> outline = outlineOf(figure, m_state.dx, m_state.dy);
    if (outline.empty()) return {};
    return {std::move(outline)};
}

namespace {

// How much of the pixel from `at` to at + 1 lies between `from` and `to`.
double overlap(int at, double from, double to) {
    return std::max(0.0, std::min(double(at + 1), to) - std::max(double(at), from));
}

// The polygon is a rectangle along the pixels' rows and columns.
bool isUpright(const std::vector<TPointF>& p) {
    return p.size() == 4 && p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y &&
           p[3].x == p[0].x;
}

}  // namespace

template <class Source>
void GdiPlusCanvasDevice::cover(const Polygons& polygons, Source&& source) {
    if (polygons.size() == 1 && isUpright(polygons[0])) {
        coverRectangle(polygons[0][0], polygons[0][2], source);
        return;
    }
    const Box box = intersect(m_state.box, boundsOf(polygons));
    if (box.Empty()) return;
    CoverageRaster raster(box.left, box.top, box.right - box.left, box.bottom - box.top);
    for (const auto& polygon : polygons) raster.AddPolygon(polygon);
    const std::vector<std::uint8_t> cover = raster.Resolve();
    const int w = box.right - box.left;
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint32_t* pixels = row(y);
        const std::uint8_t* c = cover.data() + static_cast<std::size_t>(y - box.top) * w;
        const std::uint8_t* clip = clipRow(y);
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t amount =
                clip ? mul(c[x - box.left], clip[x - m_state.box.left]) : c[x - box.left];
            if (amount) pixels[x] = over(source(x, y), amount, pixels[x]);
        }
    }
}

// A rectangle's cover is the product of its overlap with the pixel's column and row: no
// raster needed, the common case of backgrounds and clips.
template <class Source>
void GdiPlusCanvasDevice::coverRectangle(TPointF a, TPointF b, Source& source) {
    const double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const double t = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const Box box = intersect(m_state.box, boundsOf(Polygons{{TPointF{l, t}, TPointF{r, bottom}}}));
    if (box.Empty()) return;
    std::vector<double> across(box.right - box.left);
    for (int x = box.left; x < box.right; ++x) across[x - box.left] = overlap(x, l, r);
    for (int y = box.top; y < box.bottom; ++y) {
        const double down = overlap(y, t, bottom);
        std::uint32_t* pixels = row(y);
        const std::uint8_t* clip = clipRow(y);
        for (int x = box.left; x < box.right; ++x) {
            std::uint32_t amount =
                static_cast<std::uint32_t>(across[x - box.left] * down * 255 + 0.5);
            if (clip) amount = mul(amount, clip[x - m_state.box.left]);
            if (amount) pixels[x] = over(source(x, y), amount, pixels[x]);
        }
    }
}

void GdiPlusCanvasDevice::coverMask(int left, int top, int width, int height,
                                    const std::uint8_t* mask, std::uint32_t color) {
    const Box box = intersect(m_state.box, Box{left, top, left + width, top + height});
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint32_t* pixels = row(y);
        const std::uint8_t* m = mask + static_cast<std::size_t>(y - top) * width;
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t amount = mul(m[x - left], clipAt(x, y));
            if (amount) pixels[x] = over(color, amount, pixels[x]);
        }
    }
}

void GdiPlusCanvasDevice::Fill(const TFigure& figure, TColor color) {
    const std::uint32_t source = opaque(color);
    cover(polygonsOf(figure), [source](int, int) { return source; });
}

void GdiPlusCanvasDevice::FillGradient(const TFigure& figure, const TLinearGradient& gradient) {
    // The colour at each pixel's centre, from where it falls along the line between the ends.
    const double fx = gradient.from.x + m_state.dx, fy = gradient.from.y + m_state.dy;
    const double vx = gradient.to.x - gradient.from.x, vy = gradient.to.y - gradient.from.y;
    const double length2 = vx * vx + vy * vy;
    const std::uint32_t a = opaque(gradient.fromColor), b = opaque(gradient.toColor);
    cover(polygonsOf(figure), [=](int x, int y) {
        double t = length2 > 0 ? ((x + 0.5 - fx) * vx + (y + 0.5 - fy) * vy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        std::uint32_t out = 0xFF000000u;
        for (const int shift : {16, 8, 0}) {
            const double from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
            out |= static_cast<std::uint32_t>(std::lround(from + (to - from) * t)) << shift;
        }
        return out;
    });
}

void GdiPlusCanvasDevice::FillClip(TColor color) {
    const Box& b = m_state.box;
    if (b.Empty()) return;
    const std::vector<TPointF> all{
        TPointF{double(b.left), double(b.top)}, TPointF{double(b.right), double(b.top)},
        TPointF{double(b.right), double(b.bottom)}, TPointF{double(b.left), double(b.bottom)}};
    const std::uint32_t source = opaque(color);
    cover(Polygons{all}, [source](int, int) { return source; });
}

// Outlines widened by GDI+: the pen's figures, filled like any other.
Polygons GdiPlusCanvasDevice::widened(Polygons lines, const std::vector<bool>& closed,
                                      const TStrokeStyle& stroke) const {
    if (stroke.width <= 0 || lines.empty()) return {};
    ensureGdiPlus();
    Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<Gdiplus::PointF> points;
        for (const TPointF& p : lines[i])
            points.emplace_back(static_cast<Gdiplus::REAL>(p.x), static_cast<Gdiplus::REAL>(p.y));
        path.StartFigure();
        path.AddLines(points.data(), static_cast<INT>(points.size()));
        if (closed[i]) path.CloseFigure();
    }
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), static_cast<Gdiplus::REAL>(stroke.width));
    if (stroke.round) {
        pen.SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
        pen.SetLineJoin(Gdiplus::LineJoinRound);
    } else {
        pen.SetLineCap(Gdiplus::LineCapFlat, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat);
        pen.SetLineJoin(Gdiplus::LineJoinMiter);
    }
    // Dash lengths are in widths: three on and one off, or one and one.
    if (stroke.style == psDash) {
        const Gdiplus::REAL dash[] = {3, 1};
        pen.SetDashPattern(dash, 2);
    } else if (stroke.style == psDot) {
        const Gdiplus::REAL dot[] = {1, 1};
        pen.SetDashPattern(dot, 2);
    }
    if (path.Widen(&pen, nullptr, 0.1f) != Gdiplus::Ok) return {};
    const INT count = path.GetPointCount();
    std::vector<Gdiplus::PointF> points(count);
    std::vector<BYTE> types(count);
    path.GetPathPoints(points.data(), count);
    path.GetPathTypes(types.data(), count);
    Polygons out;
    for (INT i = 0; i < count; ++i) {
        if ((types[i] & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeStart ||
            out.empty())
            out.emplace_back();
        out.back().push_back(TPointF{points[i].X, points[i].Y});
    }
    return out;
}

void GdiPlusCanvasDevice::Stroke(const TFigure& figure, const TStrokeStyle& stroke) {
    Polygons outline = polygonsOf(figure);
    const std::uint32_t source = opaque(stroke.color);
    cover(widened(std::move(outline), {true}, stroke), [source](int, int) { return source; });
}

void GdiPlusCanvasDevice::StrokeLines(std::span<const TPolyline> lines,
                                      const TStrokeStyle& stroke) {
    Polygons paths;
    std::vector<bool> closed;
    for (const TPolyline& line : lines) {
        if (line.points.size() < 2) continue;
        std::vector<TPointF> points;
        for (const TPointF& p : line.points)
            points.push_back(TPointF{p.x + m_state.dx, p.y + m_state.dy});
        paths.push_back(std::move(points));
        closed.push_back(line.closed);
    }
    const std::uint32_t source = opaque(stroke.color);
    cover(widened(std::move(paths), closed, stroke), [source](int, int) { return source; });
}

TTextSize GdiPlusCanvasDevice::MeasureText(const TFont& font, const AnsiString& text,
                                           std::optional<int> wrapWidth) {
    const Text gdi(font);
    const std::vector<std::wstring> lines = gdi.Lines(text, wrapWidth);
    TTextSize size;
    for (const std::wstring& line : lines) size.width = std::max(size.width, gdi.Width(line));
    size.height = gdi.Pitch() * static_cast<int>(lines.size());
    return size;
}

void GdiPlusCanvasDevice::DrawText(const TFont& font, int x, int y, const AnsiString& text) {
    const Text gdi(font);
    const std::uint32_t color = opaque(font.Color());
    const int ox = static_cast<int>(std::lround(x + m_state.dx));
    int top = static_cast<int>(std::lround(y + m_state.dy));
    for (const std::wstring& line : gdi.Lines(text, std::nullopt)) {
        const int margin = gdi.Margin(), width = gdi.Width(line) + 2 * margin;
        const std::vector<std::uint8_t> mask = gdi.Mask(line, margin, width);
        coverMask(ox - margin, top, width, gdi.Pitch(), mask.data(), color);
        top += gdi.Pitch();
    }
}

void GdiPlusCanvasDevice::DrawTextInRect(const TFont& font, const TRect& rect,
                                         const AnsiString& text, TAlignment alignment,
                                         bool wordWrap, TTextLayout layout) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const Text gdi(font);
    const std::vector<std::wstring> lines =
        gdi.Lines(text, wordWrap ? std::optional<int>(width) : std::nullopt);
    std::vector<int> widths;
    int textWidth = 0;
    for (const std::wstring& line : lines) {
        widths.push_back(gdi.Width(line));
        textWidth = std::max(textWidth, widths.back());
    }
    const int textHeight = gdi.Pitch() * static_cast<int>(lines.size());
    // The lines aligned inside the text's own box (the rectangle's width when wrapped), the box
    // inside the rectangle.
    const int boxWidth = wordWrap ? width : textWidth;
    double boxLeft = rect.left;
    if (!wordWrap && alignment == taCenter)
        boxLeft = rect.left + (width - textWidth) / 2.0;
    else if (!wordWrap && alignment == taRightJustify)
        boxLeft = rect.right - textWidth;
    double boxTop = rect.top;
    if (layout == tlCenter)
        boxTop = rect.top + (height - textHeight) / 2.0;
    else if (layout == tlBottom)
        boxTop = rect.bottom - textHeight;
    Save();
    Clip(TFigure{TFigure::Kind::Rectangle, TRectF{double(rect.left), double(rect.top),
                                                  double(rect.right), double(rect.bottom)}});
    const std::uint32_t color = opaque(font.Color());
    int top = static_cast<int>(std::lround(std::round(boxTop) + m_state.dy));
    const int left = static_cast<int>(std::lround(std::round(boxLeft) + m_state.dx));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = left;
        if (alignment == taCenter)
            x += (boxWidth - widths[i]) / 2;
        else if (alignment == taRightJustify)
            x += boxWidth - widths[i];
        const int margin = gdi.Margin(), maskWidth = widths[i] + 2 * margin;
        const std::vector<std::uint8_t> mask = gdi.Mask(lines[i], margin, maskWidth);
        coverMask(x - margin, top, maskWidth, gdi.Pitch(), mask.data(), color);
        top += gdi.Pitch();
    }
    Restore();
}

void GdiPlusCanvasDevice::DrawImage(const PixelBuffer& image, const TRect& dest) {
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (image.Empty() || w <= 0 || h <= 0) return;
    const double ox = dest.left + m_state.dx, oy = dest.top + m_state.dy;
    const bool same = w == image.Width() && h == image.Height() && isWhole(ox) && isWhole(oy);
    const std::vector<TPointF> area{TPointF{ox, oy}, TPointF{ox + w, oy}, TPointF{ox + w, oy + h},
                                    TPointF{ox, oy + h}};
    const double sx = double(image.Width()) / w, sy = double(image.Height()) / h;
    cover(Polygons{area}, [&](int x, int y) -> std::uint32_t {
        if (same) return image.At(x - static_cast<int>(ox), y - static_cast<int>(oy));
        // Scaled: the picture's colour at this pixel's centre, between its four nearest.
        const double u = (x + 0.5 - ox) * sx - 0.5, v = (y + 0.5 - oy) * sy - 0.5;
        const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
        const double fu = u - u0, fv = v - v0;
        auto at = [&](int px, int py) {
            return image.At(std::clamp(px, 0, image.Width() - 1),
                            std::clamp(py, 0, image.Height() - 1));
        };
        const std::uint32_t p00 = at(u0, v0), p10 = at(u0 + 1, v0), p01 = at(u0, v0 + 1),
                            p11 = at(u0 + 1, v0 + 1);
        std::uint32_t out = 0;
        for (const int shift : {24, 16, 8, 0}) {
            const double c = ((p00 >> shift) & 0xFF) * (1 - fu) * (1 - fv) +
                             ((p10 >> shift) & 0xFF) * fu * (1 - fv) +
                             ((p01 >> shift) & 0xFF) * (1 - fu) * fv +
                             ((p11 >> shift) & 0xFF) * fu * fv;
            out |= static_cast<std::uint32_t>(std::lround(c)) << shift;
        }
        return out;
    });
}

void GdiPlusCanvasDevice::Flush() {
    // Every call has written its pixels by the time it returns.
}

// The devices TCanvasDevice hands out.

std::unique_ptr<TCanvasDevice> TCanvasDevice::Create(PixelBuffer& target) {
    return std::make_unique<GdiPlusCanvasDevice>(target);
}
