#include "crt_screen.h"

namespace rowswap::pascal {

void CrtScreen::Put(std::string_view text, std::string& out) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            pending_ = 0;
            LineEnd(out);
            continue;
        }
        if (c == '\r') {
            pending_ = 0;
            x_ = 1;
            continue;
        }
        if (pending_ > 0 && (u & 0xC0) == 0x80) { // the rest of a letter
            out += c;
            ++x_;
            if (--pending_ == 0 && x_ > kColumns) {
                LineEnd(out);
            }
            continue;
        }
        pending_ = 0;
        const int length = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 1;
        // A letter of several bytes that would not fit goes on the next line whole.
        if (length > 1 && x_ > 1 && x_ + length - 1 > kColumns) {
            LineEnd(out);
        }
        out += c;
        ++x_;
        if (length > 1) {
            pending_ = length - 1;
        } else if (x_ > kColumns) {
            LineEnd(out);
        }
    }
}

void CrtScreen::MoveTo(long long x, long long y, std::string& out) {
    if (x >= 1 && x <= kColumns && y >= 1 && y <= kRows) {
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
