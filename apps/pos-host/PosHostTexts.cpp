/*
 * Fills a template by handing its arguments to ReplaceArguments, with TMissingArgument::Keep for
 * missing ones.
 */
#include "apps/pos-host/PosHostTexts.h"

#include "platform/rtl/SysUtils.h"

namespace poshost {

std::string PosHostText(const char* templ, std::initializer_list<std::string> args) {
    return ReplaceArguments(templ, args, TMissingArgument::Keep);
}

}  // namespace poshost
