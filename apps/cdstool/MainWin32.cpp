/*
 * Hands the wide-character arguments and the tool's entry to RunUtf8Main.
 */
#include "apps/cdstool/CdsToolMain.h"
#include "platform/rtl/Utf8Main.h"

int wmain(int argc, wchar_t** argv) {
    return RunUtf8Main(argc, argv, CdsToolMain);
}
