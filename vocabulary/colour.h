#pragma once

#include <cstdint>

namespace rowswap {

// A colour as the demonstration names it: either an exact RGB value or one of the desktop's
// system colours, which only the window can resolve against the user's colour scheme.
class TColor {
public:
    enum class System : std::uint8_t {
        None,       // an exact RGB colour
        InfoBk,     // tooltip background
        BtnFace,    // button face / dialog background
        WindowText, // default text
    };

    constexpr TColor() : TColor(System::None, 0, 0, 0) {} // black

    static constexpr TColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return TColor(System::None, r, g, b);
    }
    static constexpr TColor Sys(System s) { return TColor(s, 0, 0, 0); }

    constexpr bool IsSystem() const { return sys_ != System::None; }
    constexpr System SystemColour() const { return sys_; }
    constexpr std::uint8_t R() const { return r_; }
    constexpr std::uint8_t G() const { return g_; }
    constexpr std::uint8_t B() const { return b_; }

    friend constexpr bool operator==(TColor a, TColor b) = default;

private:
    constexpr TColor(System s, std::uint8_t r, std::uint8_t g, std::uint8_t b)
        : sys_(s), r_(r), g_(g), b_(b) {}

    System sys_;
    std::uint8_t r_;
    std::uint8_t g_;
    std::uint8_t b_;
};

// The palette of the demonstration and of an opened program: every colour the listing, the
// memory view and the key to the marks show is named here once.
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
inline constexpr TColor clYellow = TColor::Rgb(255, 255, 0);
inline constexpr TColor clBlue = TColor::Rgb(0, 0, 255);
inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clMaroon = TColor::Rgb(128, 0, 0); // the values
inline constexpr TColor clCream = TColor::Rgb(255, 251, 240);
inline constexpr TColor clSilver = TColor::Rgb(192, 192, 192);
inline constexpr TColor clInfoBk = TColor::Sys(TColor::System::InfoBk);
inline constexpr TColor clBtnFace = TColor::Sys(TColor::System::BtnFace);
inline constexpr TColor clWindowText = TColor::Sys(TColor::System::WindowText);

// Background of a value the current line reads.
inline constexpr TColor kReadColour = TColor::Rgb(255, 194, 128);
// Text of the lines of the loop body currently being run.
inline constexpr TColor kInnerBlockColour = TColor::Rgb(128, 5, 250);
// Text of the line numbers beside the listing.
inline constexpr TColor kLineNumberColour = TColor::Rgb(233, 233, 233);
// Background of the line where an opened program failed, and the mark under the failing place.
inline constexpr TColor kErrorBackground = TColor::Rgb(255, 200, 200);
inline constexpr TColor kErrorMark = TColor::Rgb(220, 0, 0);
// The line under the statement being run, where a line holds several.
inline constexpr TColor kUnderlineColour = TColor::Rgb(40, 40, 40);

// What a step did with a value: nothing, read it, or wrote it.
enum class ValueMark : std::uint8_t { Idle, Read, Written };
// How a listing line stands: in no loop being run, in the loop being run, or in its inner loop.
enum class LineEmphasis : std::uint8_t { None, Block, Inner };

// The background of a value with its mark.
constexpr TColor MarkBackground(ValueMark mark) {
    return mark == ValueMark::Written ? clYellow : mark == ValueMark::Read ? kReadColour : clInfoBk;
}
// A listing line's background, the current line's or another's, and its text.
constexpr TColor LineBackground(bool current) {
    return current ? clYellow : clWhite;
}
constexpr TColor LineText(LineEmphasis emphasis) {
    return emphasis == LineEmphasis::Block   ? clBlue
           : emphasis == LineEmphasis::Inner ? kInnerBlockColour
                                             : clBlack;
}

} // namespace rowswap
