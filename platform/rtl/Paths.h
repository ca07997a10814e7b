#pragma once
// Paths are AnsiString like every text of the system; they are converted to UTF-8 only where
// they meet the file system.
#include "platform/rtl/AnsiString.h"

inline constexpr char PathDelim = '/';

// The process's executable file (the host program), never a loaded module's file.
AnsiString ExeFileName();
// The path without its last component and without a trailing delimiter, except for the root.
AnsiString ExtractFileDir(const AnsiString& path);
// The path up to and including the last delimiter.
AnsiString ExtractFilePath(const AnsiString& path);
AnsiString ExtractFileName(const AnsiString& path);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);
// On Linux there are no short names: the path as it is, or "" when nothing exists there.
AnsiString ExtractShortPathName(const AnsiString& path);
// A regular file exists at the path; false for an empty path.
bool FileExists(const AnsiString& path);
bool DirectoryExists(const AnsiString& path);
