/*
 * Turns a program's text into what crt would print while tracking the cursor; Put and MoveTo share
 * that position, and LineEnd is Put's one way to a new row.
 */
#include "crt_screen.h"

namespace rowswap::pascal {

void CrtScreen::Put(std::string_view text, std::string& out) {
    // One byte is one letter and one column.
    for (const char c : text) {
        if (c == '\n') {
            LineEnd(out);
            continue;
        }
        if (c == '\r') {
            x_ = 1;
            continue;
        }
        out += c;
        // Breaks right after the 80th letter, so 80 letters and a '\n' give two line ends.
        if (++x_ > kColumns) {
            LineEnd(out);
        }
    }
}

void CrtScreen::MoveTo(long long x, long long y, std::string& out) {
    if (x >= 1 && x <= kColumns && y >= 1 && y <= kRows) {
        // From row 3 to row 4 a bare '\n' goes out, whatever the column.
        if (y == y_ + 1) {
            out += '\n';
        }
        x_ = static_cast<int>(x);
        y_ = static_cast<int>(y);
    }
}

void CrtScreen::LineEnd(std::string& out) {
    out += '\n';
    if (y_ < kRows) {
        ++y_;
    } else {
        out += '\r';
    }
    x_ = 1;
}

} // namespace rowswap::pascal
