/*
 * Ignores the locale name, so that callers need no platform test.
 */
#include "platform/rtl/SystemMessages.h"

void UseSystemMessagesOf(const char*) {}
