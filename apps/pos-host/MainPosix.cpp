/*
 * Hands the command line to RunPosHost and returns its status.
 */
#include "apps/pos-host/PosHost.h"

int main(int argc, char** argv) {
    return poshost::RunPosHost(argc, argv);
}
