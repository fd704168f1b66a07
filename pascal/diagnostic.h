#pragma once

#include <string>

namespace rowswap::pascal {

// A message for the user about the program: where (line and column from 1, columns counted in
// characters) and what, in Russian. Line 0 means the message is about the file as a whole.
struct Diagnostic {
    int line = 0;
    int column = 0;
    std::string message;
};

} // namespace rowswap::pascal
