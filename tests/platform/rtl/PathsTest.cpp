/*
 * Checks how paths are taken apart and how names in 1252 reach the file system. The splitting
 * tests work on text alone, from a table for each platform. The FileTests fixture makes a scratch
 * folder holding one file and one subfolder through the system's own calls, so that a fault in the
 * conversion under test cannot hide in the setup. The tests then ask for them by their 1252 names.
 */
#include "platform/rtl/Paths.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/platform/rtl/BuiltFiles.h"

namespace {

// One path with the results expected of ExtractFileDir, ExtractFilePath and ExtractFileName, in
// that order. In each case filePath and name joined give the path again.
struct PathCase {
    const char* path;
    const char* dir;
    const char* filePath;
    const char* name;
};

#ifdef _WIN32
// Windows: a backslash, '/' accepted as well, drive roots keep their delimiter, shares.
const PathCase kPathCases[] = {
    {"C:\\pdv\\pos-host.exe", "C:\\pdv", "C:\\pdv\\", "pos-host.exe"},
    {"C:\\pos-host.exe", "C:\\", "C:\\", "pos-host.exe"},
    {"C:\\pdv\\", "C:\\pdv", "C:\\pdv\\", ""},
    {"C:pos-host.exe", "C:", "C:", "pos-host.exe"},
    {"C:/pdv/pos-host.exe", "C:/pdv", "C:/pdv/", "pos-host.exe"},
    {"C:\\pdv/caixa\\pos-host.exe", "C:\\pdv/caixa", "C:\\pdv/caixa\\", "pos-host.exe"},
    {"\\\\servidor\\loja\\cdsMoedas.cds", "\\\\servidor\\loja", "\\\\servidor\\loja\\",
     "cdsMoedas.cds"},
    {"\\pos-host.exe", "\\", "\\", "pos-host.exe"},
    {"pos-host.exe", "", "", "pos-host.exe"},
    {"", "", "", ""},
    {"D:\\lojas\\S\xE3o Paulo\\cdsMoedas.cds", "D:\\lojas\\S\xE3o Paulo",
     "D:\\lojas\\S\xE3o Paulo\\", "cdsMoedas.cds"},
};
#else
// The folder loses its final delimiter except at the root, where "/" is all there is. A path that
// ends in a delimiter has an empty name, and one without any has an empty folder.
const PathCase kPathCases[] = {
    {"/opt/pdv/pos-host", "/opt/pdv", "/opt/pdv/", "pos-host"},
    {"/pos-host", "/", "/", "pos-host"},
    {"/opt/pdv/", "/opt/pdv", "/opt/pdv/", ""},
    {"pos-host", "", "", "pos-host"},
    {"", "", "", ""},
    {"/lojas/S\xE3o Paulo/cdsMoedas.cds", "/lojas/S\xE3o Paulo", "/lojas/S\xE3o Paulo/",
     "cdsMoedas.cds"},
};
#endif

TEST(Paths, Parts) {
    for (const PathCase& c : kPathCases) {
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    }
#ifdef _WIN32
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\pdv"), "C:\\pdv\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\pdv\\"), "C:\\pdv\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:/pdv/"), "C:/pdv/");
    EXPECT_EQ(PathDelim, '\\');
#else
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/pdv"), "/opt/pdv/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/pdv/"), "/opt/pdv/");
    EXPECT_EQ(PathDelim, '/');
#endif
    // An empty path stays empty: a delimiter added to it would turn "no folder" into the root.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
}

TEST(Paths, ExeFileNameIsTheRunningProgram) {
    EXPECT_EQ(ExeFileName(), RTL_TEST_EXE);
}

// A scratch folder with a file and a folder whose names are not ASCII.
class FileTests : public ::testing::Test {
protected:
#ifdef _WIN32
    // The process number keeps runs at the same time apart, and CREATE_NEW fails if the file is
    // already there, so each test begins with a new one.
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        m_wide = std::wstring(temp) + L"rtl-paths-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(m_wide.c_str(), nullptr));
        m_dir = Utf16ToAnsi(std::u16string(m_wide.begin(), m_wide.end()));
        const HANDLE f =
            CreateFileW(File().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
        ASSERT_TRUE(CreateDirectoryW((m_wide + L"\\pasta").c_str(), nullptr));
    }
    void TearDown() override {
        // RemoveDirectoryW takes only empty folders, so the contents go first.
        DeleteFileW(File().c_str());
        RemoveDirectoryW((m_wide + L"\\pasta").c_str());
        RemoveDirectoryW(m_wide.c_str());
    }
    std::wstring File() const {
        return m_wide + L"\\cota\u00E7\u00E3o.cds";
    }  // UTF-16 on disk
    // The setup and the cleanup use this wide form, so neither depends on a converted file name.
    std::wstring m_wide;
#else
    void SetUp() override {
        // mkdtemp writes the final name into this array, which is why it is copied to m_dir only
        // afterwards.
        char pattern[] = "/tmp/rtl-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        FILE* f = std::fopen((m_dir + "/cota\xC3\xA7\xC3\xA3o.cds").c_str(), "w");  // UTF-8 on disk
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        ASSERT_EQ(mkdir((m_dir + "/pasta").c_str(), 0700), 0);
    }
    void TearDown() override {
        // rmdir removes only empty folders, so the file and the subfolder go before the scratch
        // folder.
        std::remove((m_dir + "/cota\xC3\xA7\xC3\xA3o.cds").c_str());
        rmdir((m_dir + "/pasta").c_str());
        rmdir(m_dir.c_str());
    }
#endif
    std::string m_dir;  // ASCII: the same in 1252 and UTF-8
};

TEST_F(FileTests, ExistenceConvertsTheNameTo1252First) {
    // The two accented letters are E7 E3 in 1252 and C3 A7 C3 A3 in the UTF-8 name on disk, so the
    // file is found only if the name is converted on the way.
    const AnsiString file = m_dir + PathDelim + "cota\xE7\xE3o.cds";
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(
        FileExists(m_dir + PathDelim +
                   "cota\xC3\xA7\xC3\xA3o.cds"));  // the UTF-8 bytes read as 1252 name another file
    // A folder is not a file, and further down a file is not a folder: each question also looks at
    // the kind of what it finds.
    EXPECT_FALSE(FileExists(m_dir + PathDelim + "pasta"));
    EXPECT_FALSE(FileExists(m_dir + PathDelim + "nada.cds"));
    EXPECT_FALSE(FileExists(""));
    // The failed conversion becomes a plain "no" and not an exception.
    EXPECT_FALSE(
        FileExists(m_dir + PathDelim + "\x81"));  // no file can carry an undefined 1252 byte
    EXPECT_TRUE(DirectoryExists(m_dir + PathDelim + "pasta"));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(DirectoryExists(""));
#ifdef _WIN32
    EXPECT_TRUE(FileExists(m_dir + "/cota\xE7\xE3o.cds"));  // '/' is a delimiter too
#endif
}

#ifdef _WIN32
// Windows keeps a short form of a long name: another spelling of the same file.
TEST_F(FileTests, ShortPathNameIsAnotherNameOfTheSameFile) {
    const AnsiString file = m_dir + PathDelim + "cota\xE7\xE3o.cds";
    const AnsiString shortName = ExtractShortPathName(file);
    // An empty result means that nothing was found, so the checks below would have no name to work
    // with.
    ASSERT_FALSE(shortName.empty());
    EXPECT_TRUE(FileExists(shortName)) << shortName;
    // Eight characters, a dot and three more make twelve.
    EXPECT_LE(ExtractFileName(shortName).size(), 12u) << shortName;  // 8.3
    EXPECT_TRUE(DirectoryExists(ExtractShortPathName(m_dir + PathDelim + "pasta")));
    EXPECT_EQ(ExtractShortPathName(m_dir + PathDelim + "nada.cds"), "");
    EXPECT_EQ(ExtractShortPathName(""), "");
}
#else
// There is no short form here, so an existing file or folder gives back the same 1252 bytes that
// were passed in. A name with nothing behind it gives an empty text, so callers can test for that
// alike on both platforms.
TEST_F(FileTests, ShortPathNameIsThePathWhenSomethingIsThere) {
    EXPECT_EQ(ExtractShortPathName(m_dir + "/cota\xE7\xE3o.cds"), m_dir + "/cota\xE7\xE3o.cds");
    EXPECT_EQ(ExtractShortPathName(m_dir + "/pasta"), m_dir + "/pasta");
    EXPECT_EQ(ExtractShortPathName(m_dir + "/nada.cds"), "");
    EXPECT_EQ(ExtractShortPathName(""), "");
}
#endif

}  // namespace
