// The local clock: the one call of DateUtils that asks the system.
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/RtlWin32.h"

TDateTime Now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);  // never a leap second: wSecond stops at 59
    const TDateTime day = EncodeDate(local.wYear, local.wMonth, local.wDay);
    const double seconds =
        local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
    return day + seconds / 86400.0;
}
