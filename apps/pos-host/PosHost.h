#pragma once
// The whole program: options, packet, window system, module, capture, outcome. Returns the exit
// status (ExitStatus.h).
namespace poshost {

int RunPosHost(int argc, char** argv);

}  // namespace poshost
