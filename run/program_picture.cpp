#include "program_picture.h"

#include "records.h"
#include "step_text.h"

#include <algorithm>
#include <charconv>

namespace rowswap {

using namespace pascal;

namespace {

// An array's values as a call's frame shows them: [3, 1, 4, …], the first twelve.
template <typename F> std::string ListText(std::uint32_t first, std::uint32_t count, F&& valueOf) {
    std::string out = "[";
    for (std::uint32_t c = 0; c < count && c < 12; ++c) {
        out += (c > 0 ? ", " : "") + valueOf(first + c);
    }
    return out + (count > 12 ? ", …]" : "]");
}

// A record's values by field, as a call's frame shows a record parameter: (mark = 5, avg = 4.5).
template <typename F>
std::string RecordText(const Program& program, const Variable& v, F&& valueOf) {
    const RecordType& r = program.records[static_cast<std::size_t>(v.record)];
    std::string out = "(";
    bool first = true;
    for (const Field& f : r.fields) {
        const std::string shown =
            f.dimensions > 0 ? ListText(f.offset, f.cellCount, valueOf) : valueOf(f.offset);
        out += (first ? "" : ", ") + f.name + " = " + shown;
        first = false;
    }
    return out + ")";
}

std::string Where(int line, int column) {
    return "Строка " + std::to_string(line) + ", столбец " + std::to_string(column) + ": ";
}

} // namespace

const StepPicture& ProgramPictures::Picture(const Trace& trace, std::size_t k) {
    Place(trace, k);
    Message(trace, k);
    Memory(trace, k);
    Parts(trace, k);
    picture_.calls = Calls(trace, k);
    picture_.callsNote = CallsNote(trace, k);
    picture_.sentence = StepSentence(program_, trace, k);
    if (picture_.waiting) {
        picture_.sentence += " Программа ждёт ввода.";
    }
    return picture_;
}

// The statement, the block and loop it stands in, and the condition's answer.
void ProgramPictures::Place(const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    const StepSite& site = program_.sites[step.site];
    const SourceRange& r = site.range;
    StepPicture& p = picture_;
    p.line = r.line;
    p.column = r.column;
    p.endLine = r.endLine;
    p.endColumn = r.endColumn;
    // The outermost loop in the block colour; the innermost too when it lies inside another.
    const int outer = program_.OutermostLoop(site.loop);
    const int inner = outer != site.loop ? site.loop : -1;
    const auto first = [&](int l) {
        return l >= 0 ? program_.loops[static_cast<std::size_t>(l)].firstLine : 0;
    };
    const auto last = [&](int l) {
        return l >= 0 ? program_.loops[static_cast<std::size_t>(l)].lastLine : 0;
    };
    if (site.routine >= 0) {
        // Inside a call: the routine being run in the block colour, its innermost loop inside.
        const Routine& routine = program_.routines[static_cast<std::size_t>(site.routine)];
        p.blockFirst = routine.line;
        p.blockLast = program_.sites[static_cast<std::size_t>(routine.endSite)].range.line;
        p.innerFirst = first(site.loop);
        p.innerLast = last(site.loop);
    } else {
        p.blockFirst = first(outer);
        p.blockLast = last(outer);
        p.innerFirst = first(inner);
        p.innerLast = last(inner);
    }
    const std::optional<bool> answer = ConditionAnswer(program_, trace, k);
    p.answer = answer ? (*answer ? words::kTrueAnswer : words::kFalseAnswer) : "";
}

// Why the run stopped at its last step, when it did not finish: the part that failed, or the
// read that waits for input.
void ProgramPictures::Message(const Trace& trace, std::size_t k) {
    StepPicture& p = picture_;
    const bool lastStep = k + 1 == trace.StepCount();
    const bool stopped = lastStep && trace.outcome != Outcome::Finished;
    p.waiting = stopped && trace.outcome == Outcome::WaitingInput;
    p.errorLine = p.errorColumn = p.errorEndColumn = 0;
    p.message.clear();
    p.note = false;
    // Past the last recorded step the run went on unrecorded: said there, with the error it met
    // or the input it waits for.
    const bool userStopped = stopped && trace.outcome == Outcome::Stopped;
    const std::string unrecorded =
        lastStep && trace.Unrecorded() && trace.outcome != Outcome::StepLimit && !userStopped
            ? UnrecordedNote(trace)
            : std::string();
    const auto withNote = [&](const std::string& text) {
        return unrecorded.empty() ? text : unrecorded + " " + text;
    };
    if (p.waiting || userStopped) {
        p.message = withNote(trace.error.message);
        p.note = true;
    } else if (stopped && trace.Unrecorded() && trace.outcome == Outcome::RuntimeError) {
        // The failing step was not recorded: no part of the listing is marked as failed.
        p.message = withNote(Where(trace.error.line, trace.error.column) +
                             "ошибка выполнения: " + trace.error.message);
    } else if (stopped) {
        // A run-time error: the part of the statement that failed, when it lies on one line.
        const SourceRange& part = trace.errorRange;
        const bool onePart =
            trace.outcome == Outcome::RuntimeError && part.line > 0 && part.endLine == part.line;
        p.errorLine = onePart ? part.line : trace.error.line;
        p.errorColumn = onePart ? part.column : trace.error.column;
        p.errorEndColumn = onePart ? part.endColumn : 0;
        p.message = Where(p.errorLine, p.errorColumn) +
                    (trace.outcome == Outcome::RuntimeError ? "ошибка выполнения: " : "") +
                    trace.error.message;
    } else {
        p.message = unrecorded;
        p.note = true;
    }
}

void ProgramPictures::Fill(StepPicture::Value& v, std::uint32_t c, ValueMark mark) const {
    v.index = c;
    v.mark = mark;
    // The whole value where the cell shows it shorter.
    v.full.clear();
    const CellState state = memory_.states[c];
    const ValueType type = state == CellState::Unset ? ValueType::Integer : program_.CellType(c);
    if (state != CellState::Unset && type == ValueType::Integer && !program_.VariableOf(c).file &&
        program_.CellEnum(c) < 0) {
        // A plain number, the most of what a jump in a big array changes: written in place,
        // into the room the text kept from the step before.
        char digits[24];
        char* end =
            std::to_chars(digits, digits + sizeof digits, memory_.values[c].AsInteger()).ptr;
        v.text.assign(digits, end);
        return;
    }
    v.text = CellShortText(program_, c, state, memory_.values[c]);
    if (state != CellState::Unset && type == ValueType::Real) {
        v.full = CellText(program_, c, state, memory_.values[c]);
    }
}

// The memory after step k with its marks: the cells of the program's own variables (the calls'
// frames lie above them).
void ProgramPictures::Memory(const Trace& trace, std::size_t k) {
    const std::uint32_t globals = program_.cellCount;
    StepPicture& p = picture_;
    std::size_t n = 0; // the values given; the list keeps its room from step to step
    const auto add = [&](std::uint32_t cell, ValueMark mark) {
        if (n == p.values.size()) {
            p.values.emplace_back();
        }
        Fill(p.values[n++], cell, mark);
    };
    if (shown_ && *shown_ + 1 == k) {
        p.wholeMemory = false;
        for (const Access& w : trace.Writes(k)) {
            if (w.cell < globals) {
                memory_.values[w.cell] = w.value;
                memory_.states[w.cell] = w.state;
            }
        }
        for (std::size_t step : {k - 1, k}) {
            for (const Access& a : trace.Reads(step)) {
                if (a.cell < globals) {
                    add(a.cell, step == k ? ValueMark::Read : ValueMark::Idle);
                }
            }
            for (const Access& a : trace.Writes(step)) {
                if (a.cell < globals) {
                    add(a.cell, step == k ? ValueMark::Written : ValueMark::Idle);
                }
            }
        }
    } else if (shown_ && memory_.values.size() >= globals) {
        // A jump: the memory restored, and only the cells that differ from the step shown (in
        // value, or marked there or here) given, so that a memory of a million cells changes as
        // fast as the few that change.
        p.wholeMemory = false;
        const std::size_t before = *shown_;
        std::swap(memory_, before_);
        trace.MemoryAfter(k, memory_);
        std::vector<std::uint32_t>& cells = jumpCells_;
        cells.clear();
        for (std::uint32_t c = 0; c < globals; ++c) {
            if (memory_.values[c] != before_.values[c] || memory_.states[c] != before_.states[c]) {
                cells.push_back(c);
            }
        }
        // Marked at the step shown, and the guesses asked for its next step.
        for (const std::size_t step : {before, before + 1, k}) {
            if (step >= trace.StepCount()) {
                continue;
            }
            for (const auto& list : {trace.Reads(step), trace.Writes(step)}) {
                for (const Access& a : list) {
                    if (a.cell < globals) {
                        cells.push_back(a.cell);
                    }
                }
            }
        }
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        for (const std::uint32_t c : cells) {
            add(c, ValueMark::Idle);
        }
        const auto mark = [&](std::span<const Access> list, ValueMark m) {
            for (const Access& a : list) {
                const auto at = std::lower_bound(cells.begin(), cells.end(), a.cell);
                if (a.cell < globals && at != cells.end() && *at == a.cell) {
                    p.values[static_cast<std::size_t>(at - cells.begin())].mark = m;
                }
            }
        };
        mark(trace.Reads(k), ValueMark::Read);
        mark(trace.Writes(k), ValueMark::Written);
    } else {
        p.wholeMemory = true;
        trace.MemoryAfter(k, memory_);
        for (std::uint32_t c = 0; c < globals; ++c) {
            add(c, ValueMark::Idle);
        }
        for (const Access& a : trace.Reads(k)) {
            if (a.cell < globals) {
                p.values[a.cell].mark = ValueMark::Read;
            }
        }
        for (const Access& a : trace.Writes(k)) {
            if (a.cell < globals) {
                p.values[a.cell].mark = ValueMark::Written;
            }
        }
    }
    p.values.resize(n);
    // The memory follows the step whatever the listing does: what it wrote first, then what it
    // read, so that a class sees them without anyone scrolling.
    p.touched.clear();
    for (const auto& list : {trace.Writes(k), trace.Reads(k)}) {
        for (const Access& a : list) {
            if (a.cell < globals) {
                p.touched.push_back(a.cell);
            }
        }
    }
    shown_ = k;
}

// A step that used one character of a string (s[3] := 'x') marks that character alone.
void ProgramPictures::Parts(const Trace& trace, std::size_t k) {
    picture_.parts.clear();
    for (const auto& list : {trace.Reads(k), trace.Writes(k)}) {
        for (const Access& a : list) {
            if (a.part == 0 || a.cell >= program_.cellCount ||
                program_.VariableOf(a.cell).type != ValueType::String) {
                continue;
            }
            int from = 0, length = 0;
            if (CharPlaceInText(StringOf(memory_.values[a.cell]), a.part, from, length)) {
                picture_.parts.push_back({a.cell, from, length, static_cast<int>(a.part)});
            }
        }
    }
}

std::string ProgramPictures::CallsNote(const Trace& trace, std::size_t k) const {
    if (program_.routines.empty() || trace.StepAt(k).frame != FrameEvent::Return) {
        return {};
    }
    return CallNote(program_, trace, k, trace.FramesDuring(k));
}

std::vector<StepPicture::Call> ProgramPictures::Calls(const Trace& trace, std::size_t k,
                                                      std::span<const Access> hidden) {
    std::vector<StepPicture::Call> shown;
    if (program_.routines.empty()) {
        return shown;
    }
    const auto isHidden = [&](std::uint32_t cell) {
        return std::any_of(hidden.begin(), hidden.end(),
                           [&](const Access& a) { return a.cell == cell; });
    };
    trace.MemoryAfter(k, callsMemory_);
    const std::vector<Frame>& frames = callsMemory_.frames;
    const auto markOf = [&](std::uint32_t first, std::uint32_t count) {
        ValueMark mark = ValueMark::Idle;
        for (const Access& a : trace.Reads(k)) {
            if (a.cell >= first && a.cell < first + count) {
                mark = ValueMark::Read;
            }
        }
        for (const std::span<const Access> writes : {trace.Writes(k), hidden}) {
            for (const Access& a : writes) {
                if (a.cell >= first && a.cell < first + count) {
                    mark = ValueMark::Written;
                }
            }
        }
        return mark;
    };
    const auto value = [&](std::uint32_t cell) {
        if (isHidden(cell)) {
            return std::string("?");
        }
        return CellText(program_, cell, callsMemory_.states[cell], callsMemory_.values[cell],
                        frames);
    };
    // The step that made each frame: the latest call leaving as many calls active. A frame's
    // title shows its parameters as that step set them, its cells what they hold now.
    std::vector<std::size_t> callSteps(frames.size());
    for (std::size_t j = k + 1, depth = frames.size(); depth > 0 && j-- > 0;) {
        const Step& s = trace.StepAt(j);
        if (s.frame == FrameEvent::Call && s.depth == depth) {
            callSteps[--depth] = j;
        }
    }
    const auto atCall = [&](std::size_t f, std::uint32_t cell) {
        for (const Access& w : trace.Writes(callSteps[f])) {
            if (w.cell == cell) {
                return CellText(program_, cell, w.state, w.value, frames);
            }
        }
        return CellText(program_, cell, CellState::Unset, Value{}, frames);
    };
    for (std::size_t f = frames.size(); f-- > 0;) {
        const Routine& r = program_.routines[frames[f].routine];
        StepPicture::Call frame;
        std::string arguments;
        const auto argument = [&](const std::string& text) {
            arguments += (arguments.empty() ? "" : ", ") + text;
        };
        for (std::size_t i = 0; i < r.variables.size(); ++i) {
            const Variable& v = r.variables[i];
            const std::uint32_t cell = frames[f].base + v.firstCell;
            StepPicture::Call::Entry e;
            e.name = v.name;
            if (v.reference) {
                const auto target =
                    static_cast<std::uint32_t>(callsMemory_.values[cell].AsInteger());
                const Variable& t = program_.VariableOf(target, frames);
                e.value =
                    "→ " + (v.dimensions > 0 ? t.name : ReferredName(program_, v, target, frames));
                // An array, or a record: all of its cells.
                e.mark = markOf(target, v.dimensions > 0 ? v.cellCount : program_.Stride(v));
            } else if (v.record >= 0 && v.dimensions == 0) {
                e.value = RecordText(program_, v, [&](std::uint32_t c) { return value(cell + c); });
                e.mark = markOf(cell, v.cellCount);
            } else if (v.dynamic && v.dimensions == 2) { // its rows, counted
                e.value = "строк: " + std::to_string(callsMemory_.values[cell].AsInteger());
                e.mark = markOf(cell, v.cellCount);
            } else if (v.dynamic) { // its elements, as many as its length
                const auto length = static_cast<std::uint32_t>(
                    std::max<std::int64_t>(0, callsMemory_.values[cell].AsInteger()));
                const std::uint32_t cells = length * program_.Stride(v);
                e.value = ListText(cell + 1, cells, value);
                e.mark = markOf(cell, 1 + cells);
            } else if (v.dimensions > 0) {
                e.value = ListText(cell, v.cellCount, value);
                e.mark = markOf(cell, v.cellCount);
            } else {
                e.value = value(cell);
                e.mark = markOf(cell, 1);
            }
            if (static_cast<int>(i) >= r.parameterCount) {
                // a local, not in the title
            } else if (v.reference) {
                argument(e.name + " " + e.value);
            } else if (v.record >= 0 && v.dimensions == 0) {
                argument(e.name + " = " + RecordText(program_, v, [&](std::uint32_t c) {
                             return atCall(f, cell + c);
                         }));
            } else if (v.dimensions > 0) {
                argument(e.name + " = " + ListText(cell, v.cellCount, [&](std::uint32_t c) {
                             return atCall(f, c);
                         }));
            } else {
                argument(e.name + " = " + atCall(f, cell));
            }
            frame.entries.push_back(std::move(e));
        }
        frame.title = r.name + "(" + arguments + ")";
        shown.push_back(std::move(frame));
    }
    return shown;
}

} // namespace rowswap
