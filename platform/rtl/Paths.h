#pragma once
// Paths are AnsiString like every text of the system; they are converted to UTF-8 only where
// they meet the file system.
#include "platform/rtl/AnsiString.h"

inline constexpr char PathDelim = '/';

// The process's executable file (the host program), never a loaded module's file. Throws
// EConvertError when its path holds a character that 1252 cannot hold, EOSError when the system
// does not tell it.
AnsiString ExeFileName();
// The path without its last component and without a trailing delimiter, except for the root.
AnsiString ExtractFileDir(const AnsiString& path);
// The path up to and including the last delimiter.
AnsiString ExtractFilePath(const AnsiString& path);
AnsiString ExtractFileName(const AnsiString& path);
// "" stays "": turning an empty (relative) path into "/" would point at the root.
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);
// On Linux there are no short names: the path as it is, or "" when nothing exists there.
AnsiString ExtractShortPathName(const AnsiString& path);
// A regular file exists at the path (links followed); false for an empty path and for a path
// that 1252 -> UTF-8 cannot convert, since no file of ours can carry such a name.
bool FileExists(const AnsiString& path);
bool DirectoryExists(const AnsiString& path);
