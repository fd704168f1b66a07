#pragma once

#include "colour.h"

#include <string>

// The few things the demonstration needs of the window's controls. The window puts these onto
// real widgets; the tests put them onto plain records.
namespace rowswap {

// A line of the listing: an opaque label with a background and a text colour.
class ILabel {
public:
    virtual ~ILabel() = default;
    virtual void SetColor(TColor c) = 0;
    virtual void SetFontColor(TColor c) = 0;
};

// A value panel of the memory view: a background and a caption.
class IPanel {
public:
    virtual ~IPanel() = default;
    virtual void SetColor(TColor c) = 0;
    virtual void SetCaption(const std::string& text) = 0;
};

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

// The source of the sample's random numbers.
class IRandom {
public:
    virtual ~IRandom() = default;
    // A uniformly drawn integer from 0 to range - 1.
    virtual int Random(int range) = 0;
};

} // namespace rowswap
