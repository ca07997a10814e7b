#include "platform/vcl/VclTexts.h"

#include "platform/rtl/SysUtils.h"

namespace vcl::detail {}  // namespace vcl::detail
