#pragma once
// Paths are AnsiString like every text of the system; they are converted only where they meet
// the file system (to UTF-8 on Linux, to UTF-16 on Windows).
#include "platform/rtl/AnsiString.h"

#ifdef _WIN32
// Windows writes a backslash and accepts '/' as well; a path may start with a drive ("C:") and
// its root ("C:\"), or with a share ("\\servidor\loja").
inline constexpr char PathDelim = '\\';
inline constexpr char DriveDelim = ':';
#else
inline constexpr char PathDelim = '/';
#endif

// The process's executable file (the host program), never a loaded module's file. Throws
// EConvertError when its path holds a character that 1252 cannot hold, EOSError when the system
// does not tell it.
AnsiString ExeFileName();
// The path without its last component and without a trailing delimiter, except for the root
// ("/", or on Windows "C:\" and "C:").
AnsiString ExtractFileDir(const AnsiString& path);
// The path up to and including the last delimiter.
AnsiString ExtractFilePath(const AnsiString& path);
AnsiString ExtractFileName(const AnsiString& path);
// "" stays "": turning an empty (relative) path into "/" would point at the root.
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);
// On Linux there are no short names: the path as it is, or "" when nothing exists there. On
// Windows the system's short (8.3) form where the volume keeps one, else the path; "" when
// nothing exists there.
AnsiString ExtractShortPathName(const AnsiString& path);
// A regular file exists at the path (links followed); false for an empty path and for a path
// that 1252 -> UTF-8 cannot convert, since no file of ours can carry such a name.
bool FileExists(const AnsiString& path);
bool DirectoryExists(const AnsiString& path);
