#pragma once
// The language of the system's own error texts (strerror, the messages of std::error_code):
// those of a locale, where the system has them, so that "Permission denied" reaches a Brazilian
// operator as "Permissão negada". The texts come in UTF-8 whatever the process's character set,
// as the rest of a program's texts on their way to a terminal.
//
// Process-wide. On Windows the C runtime's texts are what they are: this does nothing there.

// "" is the environment's locale (LC_ALL, LC_MESSAGES, LANG). A locale that is not installed
// leaves the language as it was.
void UseSystemMessagesOf(const char* localeName);
