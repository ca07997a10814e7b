// The window's faces on Windows: Tahoma (regular and bold) and Fixedsys ship beside the UI
// library, and are added for the process alone (FR_PRIVATE) where the system has no face of
// that family; a machine's own faces are never replaced. Nothing is installed: the faces go
// with the process.
//
// Hazard: GDI keeps what it chose for a face name. A name looked up before its face is added
// stays mapped to the stand-in (measured under wine: "Tahoma" kept giving Liberation Sans), so
// the faces are set up before the first text is measured, not as each is first asked for.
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

}  // namespace vcl::detail
