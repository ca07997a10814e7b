#include "platform/rtl/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(Paths, Parts) {
    struct Case {
        const char* path;
        const char* dir;
        const char* filePath;
        const char* name;
    };
    const Case cases[] = {
        {"/opt/pdv/pos-host", "/opt/pdv", "/opt/pdv/", "pos-host"},
        {"/pos-host", "/", "/", "pos-host"},
        {"/opt/pdv/", "/opt/pdv", "/opt/pdv/", ""},
        {"pos-host", "", "", "pos-host"},
        {"", "", "", ""},
        {"/lojas/S\xE3o Paulo/cdsMoedas.cds", "/lojas/S\xE3o Paulo", "/lojas/S\xE3o Paulo/",
         "cdsMoedas.cds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/pdv"), "/opt/pdv/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/pdv/"), "/opt/pdv/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
    EXPECT_EQ(PathDelim, '/');
}

TEST(Paths, ExeFileNameIsTheRunningProgram) {
    EXPECT_EQ(ExeFileName(), RTL_TEST_EXE);
}

// A scratch folder with a file and a folder whose names are not ASCII.
class FileTests : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rtl-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        FILE* f = std::fopen((m_dir + "/cota\xC3\xA7\xC3\xA3o.cds").c_str(), "w");  // UTF-8 on disk
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        ASSERT_EQ(mkdir((m_dir + "/pasta").c_str(), 0700), 0);
    }
    void TearDown() override {
        std::remove((m_dir + "/cota\xC3\xA7\xC3\xA3o.cds").c_str());
        rmdir((m_dir + "/pasta").c_str());
        rmdir(m_dir.c_str());
    }
    std::string m_dir;  // ASCII: the same in 1252 and UTF-8
};

TEST_F(FileTests, ExistenceConvertsTheNameTo1252First) {
    const AnsiString file = m_dir + "/cota\xE7\xE3o.cds";
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(
        m_dir + "/cota\xC3\xA7\xC3\xA3o.cds"));  // the UTF-8 bytes read as 1252 name another file
    EXPECT_FALSE(FileExists(m_dir + "/pasta"));
    EXPECT_FALSE(FileExists(m_dir + "/nada.cds"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(m_dir + "/\x81"));  // no file can carry an undefined 1252 byte
    EXPECT_TRUE(DirectoryExists(m_dir + "/pasta"));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST_F(FileTests, ShortPathNameIsThePathWhenSomethingIsThere) {
    EXPECT_EQ(ExtractShortPathName(m_dir + "/cota\xE7\xE3o.cds"), m_dir + "/cota\xE7\xE3o.cds");
    EXPECT_EQ(ExtractShortPathName(m_dir + "/pasta"), m_dir + "/pasta");
    EXPECT_EQ(ExtractShortPathName(m_dir + "/nada.cds"), "");
    EXPECT_EQ(ExtractShortPathName(""), "");
}

}  // namespace
