#pragma once
// A fault in what cdstool was given (a file, a JSON document), with a message in UTF-8 for the
// terminal. The tool prints it on standard error and ends with status 2.
#include <stdexcept>
#include <string>

class CdsToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
