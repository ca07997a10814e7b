// A form's snapshot under a folder whose name 1252 holds but ASCII does not: both files, the
// picture and the description, are written under the name given, on both systems (Windows reads
// a narrow name in the ANSI code page, Linux in UTF-8: the name must reach each in its own form).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Paths.h"
#include "platform/vcl/SnapshotForm.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TLabel.h"
#include "tests/support/HeadlessUi.h"

namespace {

namespace fs = std::filesystem;

// The file of a 1252 name, as the standard library opens it on either system.
fs::path Native(const AnsiString& name) {
    return fs::path(AnsiToUtf16(name));
}

TEST(SnapshotFiles, AreWrittenInAFolderNamedWithAccents) {
    Headless();
    const AnsiString folder =
        IncludeTrailingPathDelimiter(Utf16ToAnsi(fs::temp_directory_path().u16string())) +
        "Cota\xE7\xF5"
        "es de Mar\xE7o " +
        std::to_string(std::random_device{}());
    fs::create_directories(Native(folder));

    TForm form(nullptr);
    form.SetName("frmAcentos");
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 120, 40);
    auto* label = new TLabel(&form);
    label->SetName("lblPreco");
    label->SetParent(&form);
    label->SetCaption("Pre\xE7o");
    const AnsiString png = folder + PathDelim + "foto.png";
    const AnsiString json = folder + PathDelim + "foto.json";
    form.Show();
    Settle();
    SnapshotForm(form, png, json);

    EXPECT_GT(fs::file_size(Native(png)), 8u);
    std::ifstream in(Native(json), std::ios::binary);
    ASSERT_TRUE(in) << "no description under the folder's name";
    const nlohmann::json tree = nlohmann::json::parse(in);
    EXPECT_EQ(tree["name"], "frmAcentos");
    EXPECT_EQ(tree["children"][0]["caption"], "Preço");
    in.close();
    fs::remove_all(Native(folder));
}

}  // namespace
