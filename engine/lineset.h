#pragma once

#include <bitset>
#include <initializer_list>

namespace rowswap {

// A set of listing line numbers. Only 0..255 can be members; larger or negative numbers are
// silently left out, so asking for them always answers false.
class LineSet {
public:
    static constexpr int kMaxMember = 255;

    constexpr LineSet() = default;
    LineSet(std::initializer_list<int> lines) {
        for (int n : lines) {
            if (n >= 0 && n <= kMaxMember) {
                bits_.set(static_cast<std::size_t>(n));
            }
        }
    }

    bool Contains(int n) const {
        return n >= 0 && n <= kMaxMember && bits_.test(static_cast<std::size_t>(n));
    }
    bool Empty() const { return bits_.none(); }

private:
    std::bitset<kMaxMember + 1> bits_;
};

// The loops of the sample, by listing line.
namespace blocks {
inline const LineSet kNone{};
inline const LineSet kFill{7, 8, 9};
inline const LineSet kFillInner{8, 9};
inline const LineSet kFirstPrint{11, 12, 13, 14, 15, 16};
inline const LineSet kFirstPrintInner{13, 14};
inline const LineSet kSwap{17, 18, 19, 20, 21, 22};
inline const LineSet kSecondPrint{24, 25, 26, 27, 28, 29};
inline const LineSet kSecondPrintInner{26, 27};
// Shown before the first run: the declaration of A, the loop that fills it and the swap loop.
inline const LineSet kStartUp{4, 7, 8, 9, 17, 18, 19, 20, 21, 22};
} // namespace blocks

} // namespace rowswap
