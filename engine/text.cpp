/*
 * Formats integers as plain or padded text for panels and screen.
 */
#include "text.h"

#include <cstdio>

namespace rowswap {

std::string IntToStr(int value) {
    return std::to_string(value);
}

std::string Format3d(int value) {
    // A 32-bit int needs at most 11 characters plus the terminator.
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%3d", value);
    return std::string(buf, static_cast<std::size_t>(n));
}

} // namespace rowswap
