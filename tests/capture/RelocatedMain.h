#pragma once
// The capture reads PARAMETROSQLA.CDS from and writes cdsMoedas.cds into the directory of the
// process's executable, which the runtime asks the system for (/proc/self/exe on Linux,
// GetModuleFileName on Windows). So a capture test program relaunches itself: it puts its own
// executable into a fresh temporary folder with the libraries of its build folder beside it,
// runs it there and removes the folder afterwards. The build folder stays clean, and each run
// starts without any file left by an earlier one.
#include <string>

namespace capturetest {

// In the relaunched copy: its folder (the executable's directory, ending without a separator).
// In the first process: empty.
const std::string& ExeDir();
// The build folder the program was started from, where the real libraries lie.
const std::string& BuildDir();

// Call first in main. Returns -1 in the relaunched copy, which then runs the tests; otherwise
// relaunches and returns the copy's exit status for main to return.
int RelaunchInTempFolder(int argc, char** argv);

}  // namespace capturetest
