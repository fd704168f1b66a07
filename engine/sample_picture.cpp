/*
 * Turns a frame of the sample into a StepPicture. The lines, values and marks come from the
 * frame's look, while the sentence is built from its meaning, the account of what the step did.
 * Names and values meet by index alone, so SampleValueNames and PictureOf must keep one order: the
 * three variables, then the cells row by row.
 */
#include "sample_picture.h"

#include "listing.h"
#include "step_text.h"

namespace rowswap {

const std::array<std::string, 3 + Grid<int>::kCells>& SampleValueNames() {
    static const std::array<std::string, 3 + Grid<int>::kCells> names = [] {
        std::array<std::string, 3 + Grid<int>::kCells> n{"i", "j", "t"};
        for (int r = 1; r <= Grid<int>::kRows; ++r) {
            for (int c = 1; c <= Grid<int>::kCols; ++c) {
                // Index(2, 3) is 7, so "A[2, 3]" lands in slot 10, after the three variables.
                n[3 + Grid<int>::Index(r, c)] =
                    "A[" + std::to_string(r) + ", " + std::to_string(c) + "]";
            }
        }
        return n;
    }();
    return names;
}

StepPicture PictureOf(const SampleFrame& frame) {
    const SampleLook& look = frame.look();
    const StepMeaning& m = frame.meaning;
    StepPicture p;
    p.line = p.endLine = look.current;
    p.lines = look.lines;
    const auto& names = SampleValueNames();
    p.values.reserve(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        const SampleLook::Value& v = k < 3 ? look.variables[k] : look.cells[k - 3];
        p.values.push_back({k, names[k], v.text, std::string(), v.mark});
    }
    p.screen = frame.screen;
    const auto said = [](const std::vector<StepMeaning::Access>& list) {
        std::vector<SaidValue> out;
        for (const StepMeaning::Access& a : list) {
            out.push_back({a.who, std::to_string(a.value)});
        }
        return out;
    };
    // After Stop the meaning's line is 0; the check then passes empty text rather than reading
    // element -1 of the listing.
    const bool listed = m.line >= 1 && m.line <= static_cast<int>(kListing.size());
    p.sentence = SampleSentence(
        m.line, listed ? kListing[static_cast<std::size_t>(m.line - 1)] : std::string_view(),
        m.loop == StepMeaning::Loop::Begins  ? LoopTurn::Begins
        : m.loop == StepMeaning::Loop::Exits ? LoopTurn::Exits
                                             : LoopTurn::None,
        m.loopVariable, said(m.reads), said(m.writes), m.printed);
    return p;
}

} // namespace rowswap
