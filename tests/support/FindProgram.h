#pragma once
// A program's path as a shell would find it: the first executable `name` in $PATH (or, without
// one, /usr/local/bin, /usr/bin and /bin); "" when there is none, which tests take as a reason
// to skip.
#include <string>

std::string FindProgram(const std::string& name);
