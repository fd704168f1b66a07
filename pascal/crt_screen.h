#pragma once

#include <string>
#include <string_view>

namespace rowswap::pascal {

// What Free Pascal's crt unit makes of a program's output when the output is not a terminal (a
// file, a pipe, the comparison of outputs): it still keeps a cursor on a screen of 80 columns
// and 25 rows. A line fuller than 80 characters is broken after the 80th; from the last row on,
// every line end is followed by a carriage return (the screen scrolls); a carriage return the
// program writes only moves the cursor. clrscr puts the cursor at the top, and gotoxy moves it
// (outside the screen it is ignored), writing a line feed when it goes to the next row. A
// character is one byte, a Russian letter too (the program's text is Windows-1251 inside), so a
// line holds 80 letters, as crt counts them.
class CrtScreen {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    // Appends to `out` what crt writes for `text`.
    void Put(std::string_view text, std::string& out);
    void Clear() { x_ = y_ = 1; }
    // To the row right below the cursor's, crt writes a line feed (into out), as a file can
    // show no other move.
    void MoveTo(long long x, long long y, std::string& out);

private:
    void LineEnd(std::string& out);
    int x_ = 1, y_ = 1;
};

} // namespace rowswap::pascal
