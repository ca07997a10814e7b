#pragma once
// The entry of a console program of ours on Windows, and what it sets up before the program's
// own code runs.
//
// - The system gives the arguments in UTF-16 (wmain), whatever the console's code page; the
//   programs take them in UTF-8, as Linux gives them. Their output is bytes in UTF-8 as on Linux:
//   standard output and standard error are put in binary mode (no CR before each LF, so a file
//   written through a redirection is the same on both systems) and a console is told to show
//   UTF-8. The console is shared with the program that started this one: its output code page is
//   put back when the program ends, however it ends short of a crash.
// - No dialog box of the system waits for a click that an unattended terminal never gives: not
//   for a drive without its medium, a file it cannot open, nor a crash (the error mode).
// - Libraries loaded after the start (the module, its dependencies, what the system loads on
//   demand) are searched for in the program's folder and the system's, never in the current
//   folder, where anyone may have left a DLL of the same name. The program's own imports are
//   resolved by the system's loader before any code runs: they must all lie in its folder.
// - Ctrl+C, Ctrl+Break and closing the console end the program at once with status 130, as
//   SIGINT does on Linux: no library's teardown runs (the system's default would call
//   ExitProcess, which runs every DLL's detach while another thread may be inside them), and a
//   save under way leaves the old file or the new one, whole.
//
//   int wmain(int argc, wchar_t** argv) { return RunUtf8Main(argc, argv, ToolMain); }
#ifdef _WIN32

int RunUtf8Main(int argc, wchar_t** argv, int (*main)(int argc, char** argv));

// Puts the console's output code page back as it was before RunUtf8Main, for a program that
// ends without returning from main (TerminateProcess). Safe from any thread, more than once.
void RestoreConsoleCodePage();

// The status of a program that Ctrl+C, Ctrl+Break or the console's closing ended: 128 + SIGINT.
inline constexpr int ConsoleInterruptStatus = 130;

#endif
