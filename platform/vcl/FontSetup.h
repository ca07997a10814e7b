#pragma once
// Internal: the faces the layouts name (Tahoma, Fixedsys, Arial), made the process's before the
// first text is measured or drawn. The canvas device calls EnsureFonts; never call it from a
// static constructor or, on Windows, from DllMain (it runs under the loader lock there).
//
// Linux (cairo/FontSetup.cpp): the fontconfig file of the UI library (cairo/fonts/fonts.conf,
// copied beside the library) becomes the process's whole font configuration.
// Windows (gdiplus/FontSetupWin32.cpp): the face files that lie beside the library (the build
// copies Tahoma, Tahoma Bold and Fixedsys there) are added for this process alone, each only where
// the system lacks its family, so that a machine's own Tahoma is the one drawn.
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"

namespace vcl::detail {

// Once per process. A process that draws no text never sets the faces up.
void EnsureFonts();

#ifdef _WIN32
// A face file and the family it holds, by which the system is asked whether it has the face.
struct TFaceFile {
    const char* family;
    const char* file;
};

// Adds, for this process only, each of `faces` from `folder` whose family the system lacks. The
// families are asked for before anything is added, so that a family of two files (regular and
// bold) gets both. A face that cannot be added is no error: one line on stderr names the file
// and the system's reason, and GDI draws its own choice in its place. The files added, in order.
std::vector<AnsiString> AddMissingFaces(const std::wstring& folder,
                                        std::span<const TFaceFile> faces);
// What EnsureFonts added from beside the library (it runs first): the files' names.
const std::vector<AnsiString>& AddedFaces();
// The characters that the family's face from beside the library claims but does not draw as
// themselves (a solid block, or another letter), which the system cannot tell from the glyphs
// it has; empty when the family is the system's own (EnsureFonts runs first). The canvas
// device draws these from a fallback face, like the characters a face lacks.
std::wstring MisdrawnByAddedFace(const AnsiString& family);
#endif

}  // namespace vcl::detail
