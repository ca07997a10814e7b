// The local clock: the one call of DateUtils that asks the system.
#include <algorithm>
#include <ctime>

#include "platform/rtl/DateUtils.h"

TDateTime Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    const TDateTime day = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 +
                           std::min(local.tm_sec, 59) +
                           static_cast<double>(ts.tv_nsec / 1000000) / 1000.0;
    return day + seconds / 86400.0;
}
