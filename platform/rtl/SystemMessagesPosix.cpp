#include <libintl.h>

#include <clocale>

#include "platform/rtl/SystemMessages.h"

void UseSystemMessagesOf(const char* localeName) {
    if (!std::setlocale(LC_MESSAGES, localeName)) return;
    // Without it the texts would come in the character set of LC_CTYPE, which a program that
    // keeps its texts in 1252 leaves at "C": every accent would become '?'.
    bind_textdomain_codeset("libc", "UTF-8");
}
