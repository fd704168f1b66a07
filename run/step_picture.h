#pragma once

#include "colour.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rowswap {

// What a step shows, the sample's or a program's, computed once when the step is shown: every
// view (the sample's form, a program's page, the trace table, the screen reader) paints or says
// this and decides nothing of its own but the pixels. Texts are UTF-8.
struct StepPicture {
    // A value as a memory shows it: the sample's i, j, t and cells, or a program's cell.
    struct Value {
        std::size_t index = 0; // the sample: i, j, t, then the cells in row order; a cell
        std::string who;       // «A[1, 2]» (the sample's; a program's memory names its cells)
        std::string text;      // as its cell shows it
        std::string full;      // the whole value where the cell shows it shorter; else empty
        ValueMark mark = ValueMark::Idle;
        friend bool operator==(const Value&, const Value&) = default;
    };
    // One character of a string a step read or wrote, marked alone in its cell.
    struct Part {
        std::size_t cell = 0;
        int from = 0, length = 0; // in the cell's text, in UTF-16 units as a cell lays it out
        int number = 0;           // the character, from 1
        friend bool operator==(const Part&, const Part&) = default;
    };
    // A call active after the step, as the calls' view shows it.
    struct Call {
        struct Entry {
            std::string name, value;
            ValueMark mark = ValueMark::Idle;
            friend bool operator==(const Entry&, const Entry&) = default;
        };
        std::string title; // «fact(n = 3)»
        std::vector<Entry> entries;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // The statement being run: its line (0: none, the run is over) and columns.
    int line = 0, column = 0, endLine = 0, endColumn = 0;
    // How each line of the listing stands (the sample: element k is line k + 1) …
    std::vector<LineEmphasis> lines;
    // … or, for a program, the lines of the block being run (its outermost loop, or the routine)
    // and of the loop inside it; 0 for none.
    int blockFirst = 0, blockLast = 0, innerFirst = 0, innerLast = 0;
    // How the step's condition came out, shown beside its line: «→ true»; empty for none.
    std::string answer;

    // The values: all of them (`wholeMemory`), or only those that differ from the picture of
    // the step before, when the step shown is the one after it.
    bool wholeMemory = true;
    std::vector<Value> values;
    std::vector<Part> parts;
    // The cells to bring into view, what the step wrote first, then what it read.
    std::vector<std::size_t> touched;
    // The calls active after the step, the newest first, and the step's word about them.
    std::vector<Call> calls;
    std::string callsNote;

    // The sample's screen, line by line, as the step left it (a program's screen is its
    // console up to the step, which its view keeps in step by the difference).
    std::vector<std::string> screen;

    // The message line: where the run stopped and why (the place marked in the listing, from
    // errorColumn to errorEndColumn on errorLine), or that it waits for input (a note).
    int errorLine = 0, errorColumn = 0, errorEndColumn = 0;
    std::string message;
    bool note = false;
    bool waiting = false; // the run waits for input at this step: the caret on the screen

    // What a screen reader says about the step.
    std::string sentence;
};

} // namespace rowswap
