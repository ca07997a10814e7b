// The window's faces on Windows: Tahoma (regular and bold) and Fixedsys ship beside the UI
// library, and are added for the process alone (FR_PRIVATE) where the system has no face of
// that family; a machine's own faces are never replaced. Nothing is installed: the faces go
// with the process.
//
// Hazard: GDI keeps what it chose for a face name. A name looked up before its face is added
// stays mapped to the stand-in (measured under wine: "Tahoma" kept giving Liberation Sans), so
// the faces are set up before the first text is measured, not as each is first asked for.
#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/rtl/RtlWin32.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/FontSetup.h"
#include "platform/vcl/VclTexts.h"

namespace {

using vcl::detail::TFaceFile;

// The faces the layouts name, as cmake/Windows.cmake lays them beside the library.
constexpr TFaceFile kShippedFaces[] = {
    {"Tahoma", "tahoma.ttf"}, {"Tahoma", "tahomabd.ttf"}, {"Fixedsys", "vgafix.fon"}};

// What the shipped faces claim and draw wrong, seen in their pictures: GDI reports a glyph for
// each. The raster Fixedsys draws a solid block for most of 0x80-0x9F of code page 1252 (the
// euro sign, the quotes, the dashes, the bullet, the ellipsis, the trade mark...): a raster
// face's glyphs are its code page's bytes, so none is ever reported missing. The embedded
// bitmaps of the Tahoma files draw the inverted exclamation mark (bold) and the i with grave
// (regular) as a plain i; both files lose both, as on Linux.
struct TFaceFaults {
    const char* family;
    const wchar_t* misdrawn;
};
constexpr TFaceFaults kShippedFaults[] = {
    {"Tahoma", L"\u00A1\u00EC"},
    {"Fixedsys",
     L"\u20AC\u201A\u201E\u2026\u2020\u2021\u02C6\u2030\u2039\u2018\u2019\u201C\u201D\u2022"
     L"\u2013\u2014\u02DC\u2122\u203A"},
};

int CALLBACK countFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    ++*reinterpret_cast<int*>(found);
    return 0;  // one face of the family is enough
}

// Whether the system (or this process) has a face of the family: enumerated, never created, so
// that GDI keeps no choice for the name.
bool systemHas(const char* family) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    rtl::win32::Wide(family, TextPolicy::Replace).copy(lf.lfFaceName, LF_FACESIZE - 1);
    const HDC dc = CreateCompatibleDC(nullptr);
    int found = 0;
    EnumFontFamiliesExW(dc, &lf, countFace, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    return found > 0;
}

void report(const std::wstring& path, const char* family, DWORD error) {
    const AnsiString why =
        error ? rtl::win32::ErrorText(error) : FormatText(vcl::texts::FaceNotAFont);
    const AnsiString line = FormatText(vcl::texts::FaceNotAdded,
                                       {rtl::win32::Ansi(path, TextPolicy::Replace), why, family});
    std::fprintf(stderr, "%s\n", AnsiToUtf8(line, TextPolicy::Replace).c_str());
}

std::wstring libraryFolder() {
    const std::wstring path =
        rtl::win32::ModulePath(ModuleOfAddress(reinterpret_cast<const void*>(&kShippedFaces)));
    const std::size_t at = path.find_last_of(L"\\/");
    return at == std::wstring::npos ? std::wstring(L".") : path.substr(0, at);
}

std::vector<AnsiString>& added() {
    static std::vector<AnsiString> files;
    return files;
}

}  // namespace

namespace vcl::detail {

std::vector<AnsiString> AddMissingFaces(const std::wstring& folder,
                                        std::span<const TFaceFile> faces) {
    std::vector<bool> missing;
    for (const TFaceFile& face : faces) missing.push_back(!systemHas(face.family));
    std::vector<AnsiString> files;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (!missing[i]) continue;
        const std::wstring path = folder + L"\\" + rtl::win32::Wide(faces[i].file);
        SetLastError(0);
        if (AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) > 0)
            files.push_back(faces[i].file);
        else
            report(path, faces[i].family, GetLastError());
    }
    return files;
}

void EnsureFonts() {
    static std::once_flag once;
    std::call_once(once, [] { added() = AddMissingFaces(libraryFolder(), kShippedFaces); });
}

const std::vector<AnsiString>& AddedFaces() {
    EnsureFonts();
    return added();
}

std::wstring MisdrawnByAddedFace(const AnsiString& family) {
    const AnsiString wanted = UpperCase(family);
    const auto ours = [&](const char* name) { return UpperCase(name) == wanted; };
    bool fromBeside = false;
    for (const TFaceFile& face : kShippedFaces)
        if (ours(face.family) && std::ranges::count(AddedFaces(), AnsiString(face.file)))
            fromBeside = true;
    if (!fromBeside) return {};
    for (const TFaceFaults& faults : kShippedFaults)
        if (ours(faults.family)) return faults.misdrawn;
    return {};
}

}  // namespace vcl::detail
