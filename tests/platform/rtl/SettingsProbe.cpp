// Prints the settings that the runtime loaded when it started, one per line.
#include <cstdio>

#include "platform/rtl/FormatSettings.h"

int main() {
    std::printf("%c\n%c\n%c\n%s\n", DecimalSeparator, ThousandSeparator, DateSeparator,
                ShortDateFormat.c_str());
    return 0;
}
