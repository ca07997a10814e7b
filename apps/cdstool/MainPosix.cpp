/*
 * Passes the arguments on unchanged, as they are already UTF-8.
 */
#include "apps/cdstool/CdsToolMain.h"

int main(int argc, char** argv) {
    return CdsToolMain(argc, argv);
}
