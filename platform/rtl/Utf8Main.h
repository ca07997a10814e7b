#pragma once
// The entry of a console program of ours on Windows, and what it sets up before the program's
// own code runs.
//
// - The system gives the arguments in UTF-16 (wmain), whatever the console's code page; the
//   programs take them in UTF-8, as Linux gives them. Their output is bytes in UTF-8 as on Linux:
//   standard output and standard error are put in binary mode (no CR before each LF, so a file
//   written through a redirection is the same on both systems) and a console is told to show
//   UTF-8.
// - Libraries loaded after the start (the module, its dependencies, what the system loads on
//   demand) are searched for in the program's folder and the system's, never in the current
//   folder, where anyone may have left a DLL of the same name. The program's own imports are
//   resolved by the system's loader before any code runs: they must all lie in its folder.
//
//   int wmain(int argc, wchar_t** argv) { return RunUtf8Main(argc, argv, ToolMain); }
#ifdef _WIN32

int RunUtf8Main(int argc, wchar_t** argv, int (*main)(int argc, char** argv));

#endif
