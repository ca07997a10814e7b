#pragma once
// The tool itself, with its arguments in UTF-8 as Linux gives them; the platform's entry point
// (MainPosix.cpp, MainWin32.cpp) calls it.
int CdsToolMain(int argc, char** argv);
