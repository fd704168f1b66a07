#pragma once

#include "trace.h" // pascal::RandomSource, where the sample draws its numbers from too

#include <string>

// The few things the demonstration needs from outside: the screen it prints to, and the source of
// its random numbers, which is the interpreter's (pascal::RandomSource), so that one generator
// can serve the sample and its text run as a program alike. It keeps its listing's and its values'
// looks as meaning (SampleLook); the window shows them. The window and the tests put these onto
// their own lines and generators.
namespace rowswap {

// The screen: a list of text lines (UTF-8). An empty screen has no lines at all.
class ILines {
public:
    virtual ~ILines() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& text) = 0;
    virtual int Count() const = 0;
    virtual std::string Strings(int k) const = 0;
    virtual void SetStrings(int k, const std::string& text) = 0;
};

} // namespace rowswap
