// The window's faces on Windows: shipped beside the UI library and added for the process where the
// system lacks their family; a face that cannot be added is reported and skipped. How the faces
// measure once set up: CanvasWin32Test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Paths.h"
#include "platform/vcl/FontSetup.h"
#include "platform/winapi/Win32Headers.h"

namespace {

namespace fs = std::filesystem;
using vcl::detail::AddMissingFaces;
using vcl::detail::TFaceFile;

bool underWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The folder of the test program: bin, where the UI library and its faces lie.
std::wstring binFolder() {
    return fs::path(AnsiToUtf16(ExtractFileDir(ExeFileName()))).wstring();
}

// Windows has Tahoma and Fixedsys of its own, which are kept. The test prefix of wine has
// neither (Debian's wine reads no font folder of its own, and the prefix is given no copies):
// every face comes from bin, the bold one too, although its family is the regular one's, which
// is then present.
TEST(WindowFaces, AreAddedFromBesideTheLibraryOnlyWhereTheSystemLacksTheirFamily) {
    const std::vector<AnsiString> fromBin = {"tahoma.ttf", "tahomabd.ttf", "vgafix.fon"};
    EXPECT_EQ(vcl::detail::AddedFaces(), underWine() ? fromBin : std::vector<AnsiString>{});

    // Now that every family is there, nothing more is added, from bin or anywhere.
    const TFaceFile again[] = {{"Tahoma", "tahoma.ttf"}, {"Fixedsys", "vgafix.fon"}};
    testing::internal::CaptureStderr();
    EXPECT_TRUE(AddMissingFaces(binFolder(), again).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A face the system will not add leaves the text to GDI's choice: no error, one line on stderr
// naming the file and the family, for a support technician to find.
TEST(WindowFaces, AFaceThatCannotBeAddedIsReportedAndSkipped) {
    const fs::path folder =
        fs::temp_directory_path() / ("window_faces_" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder);
    std::ofstream(folder / "quebrada.ttf", std::ios::binary) << "not a font at all";
    struct Case {
        const char* what;
        TFaceFile face;
    };
    const Case cases[] = {
        {"a file that is not there", {"Cotacoes Ausente", "ausente.ttf"}},
        {"a file that is no font", {"Cotacoes Quebrada", "quebrada.ttf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        std::vector<AnsiString> added;
        EXPECT_NO_THROW(added = AddMissingFaces(folder.wstring(), {&c.face, 1}));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(added.empty());
        EXPECT_NE(err.find(c.face.file), std::string::npos) << err;
        EXPECT_NE(err.find(c.face.family), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    fs::remove_all(folder);
}

}  // namespace
