#pragma once

#include <cstddef>
#include <string>

namespace rowswap::pascal {

// A message for the user about the program: where (line and column from 1, columns counted in
// characters) and what, in Russian. Line 0 means the message is about the file as a whole.
struct Diagnostic {
    int line = 0;
    int column = 0;
    std::string message;
};

// «1 символ», «3 символа», «11 символов»: a number with its noun in the form Russian gives it.
inline std::string CountOf(std::size_t n, const char* one, const char* few, const char* many) {
    const std::size_t d = n % 10, dd = n % 100;
    const char* word = d == 1 && dd != 11                         ? one
                       : d >= 2 && d <= 4 && (dd < 12 || dd > 14) ? few
                                                                  : many;
    return std::to_string(n) + " " + word;
}

} // namespace rowswap::pascal
