#pragma once
// The version resource of a module: type "VERSION", name "1", built from a text of "key=value"
// lines (FileVersion=6.25.11.0, ProductVersion=..., VersionText=..., Language=pt-BR,
// CodePage=1252, and descriptive strings such as CompanyName, ProductName, FileDescription,
// LegalCopyright) by cot_version_resource(target FILE).
#include <map>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Module.h"

struct TVersionInfo {
    int Major = 0, Minor = 0, Release = 0, Build = 0;  // file version
    AnsiString FileVersion;
    AnsiString ProductVersion;
    AnsiString VersionText;
    AnsiString Language;
    int CodePage = 0;
    std::map<AnsiString, AnsiString> Strings;  // every other key
};

// The text is UTF-8; blank lines and lines starting with '#' are skipped; each other line is
// key=value, every key once. FileVersion has four numbers "a.b.c.d".
// Throws EResNotFound when the module carries no version, EConvertError for a malformed one
// (naming the module's file and the line).
TVersionInfo ReadVersionInfo(HMODULE module);
