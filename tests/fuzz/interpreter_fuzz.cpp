// Arbitrary bytes as a program file, optionally followed by "\n%%\n" and the input that read and
// readln take, and then by files the program may read, each after "\n%%file NAME\n" (held in
// memory: the run never touches the disk). Whatever compiles is run, and the recorded run is
// checked against what every consumer of a trace relies on: valid indices, memory that replays to
// the same state, a console that only grows, an error only at the end, loop events in a sensible
// order, and JSON lines that parse. Any violation aborts, so libFuzzer (or the replay program)
// reports it.
#include "program.h"
#include "source.h"
#include "text_files.h"
#include "trace.h"
#include "trace_json.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace rowswap::pascal;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kLongestMessage = 1024;
constexpr std::string_view kInputMarker = "\n%%\n";

// The step being checked, for the message; kNone outside the steps.
std::size_t checkedStep = kNone;

[[noreturn]] void Violation(const char* condition, int line) {
    if (checkedStep == kNone) {
        std::fprintf(stderr, "interpreter_fuzz.cpp:%d: invariant failed: %s\n", line, condition);
    } else {
        std::fprintf(stderr, "interpreter_fuzz.cpp:%d: invariant failed at step %zu: %s\n", line,
                     checkedStep + 1, condition);
    }
    std::abort();
}

#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            Violation(#condition, __LINE__);                                                       \
        }                                                                                          \
    } while (false)

// Strict UTF-8: no overlong forms, surrogates, code points past U+10FFFF or cut-off sequences.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t c = 0;
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + length > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (t & 0x3F);
        }
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::size_t Characters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// A recursive-descent check of one JSON value (RFC 8259), enough to tell a consumer's parser
// would accept the line.
class JsonChecker {
public:
    explicit JsonChecker(std::string_view s) : s_(s) {}

    bool Valid() {
        if (!Value(0)) {
            return false;
        }
        Blanks();
        return i_ == s_.size();
    }

private:
    bool Value(int depth) {
        if (depth > 64) {
            return false;
        }
        Blanks();
        if (i_ >= s_.size()) {
            return false;
        }
        switch (s_[i_]) {
        case '{':
            return Object(depth);
        case '[':
            return Array(depth);
        case '"':
            return String();
        case 't':
            return Word("true");
        case 'f':
            return Word("false");
        case 'n':
            return Word("null");
        default:
            return Number();
        }
    }

    bool Object(int depth) {
        ++i_;
        Blanks();
        if (Take('}')) {
            return true;
        }
        do {
            Blanks();
            if (i_ >= s_.size() || s_[i_] != '"' || !String()) {
                return false;
            }
            Blanks();
            if (!Take(':') || !Value(depth + 1)) {
                return false;
            }
            Blanks();
        } while (Take(','));
        return Take('}');
    }

    bool Array(int depth) {
        ++i_;
        Blanks();
        if (Take(']')) {
            return true;
        }
        do {
            if (!Value(depth + 1)) {
                return false;
            }
            Blanks();
        } while (Take(','));
        return Take(']');
    }

    bool String() {
        ++i_;
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c != '\\') {
                continue;
            }
            if (i_ >= s_.size()) {
                return false;
            }
            const char e = s_[i_++];
            if (e == 'u') {
                for (int k = 0; k < 4; ++k) {
                    if (i_ >= s_.size() || !IsHex(s_[i_++])) {
                        return false;
                    }
                }
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }

    bool Number() {
        Take('-');
        if (Take('0')) {
        } else if (!Digits()) {
            return false;
        }
        if (Take('.') && !Digits()) {
            return false;
        }
        if (Take('e') || Take('E')) {
            if (!Take('+')) {
                Take('-');
            }
            if (!Digits()) {
                return false;
            }
        }
        return true;
    }

    bool Digits() {
        const std::size_t from = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            ++i_;
        }
        return i_ > from;
    }

    bool Word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) {
            return false;
        }
        i_ += w.size();
        return true;
    }

    bool Take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    void Blanks() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) {
            ++i_;
        }
    }

    static bool IsHex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

void CheckDecoded(std::string_view bytes, const SourceText& source) {
    if (!source.ok) {
        REQUIRE(!source.error.empty());
        return;
    }
    REQUIRE(IsUtf8(source.text));
    REQUIRE(source.text.find('\r') == std::string::npos);
    REQUIRE(source.text.find('\0') == std::string::npos);
    // A UTF-8 file with LF line ends is taken as it is, without its byte order mark.
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    const std::string_view body = bom ? bytes.substr(3) : bytes;
    if (IsUtf8(body) && body.find('\r') == std::string_view::npos) {
        REQUIRE(source.encoding ==
                (bom ? SourceText::Encoding::Utf8WithBom : SourceText::Encoding::Utf8));
        REQUIRE(source.text == body);
    }
}

// The place is within the source: (line, column) from 1, a column at most one past the end of
// its line.
bool InSource(const Program& p, int line, int column) {
    if (line < 1 || line > static_cast<int>(p.lines.size()) || column < 1) {
        return false;
    }
    return static_cast<std::size_t>(column) <= Characters(p.lines[line - 1]) + 1;
}

void CheckCompileError(const CompileResult& r) {
    REQUIRE(!r.error.message.empty());
    REQUIRE(IsUtf8(r.error.message));
    // Long names, numbers and characters are quoted by their start: a message stays short.
    REQUIRE(r.error.message.size() <= kLongestMessage);
    // Also allowed: the start of the empty line after the last, where an empty file's error or
    // a missing end stands.
    const Diagnostic& e = r.error;
    if (e.line != 0 && !(e.line == static_cast<int>(r.program.lines.size()) + 1 && e.column == 1)) {
        REQUIRE(InSource(r.program, e.line, e.column));
    }
}

void CheckProgram(const Program& p) {
    REQUIRE(!p.lines.empty());
    REQUIRE(p.cellCount <= kMaxCells);
    std::uint32_t cells = 0;
    for (std::size_t k = 0; k < p.variables.size(); ++k) {
        const Variable& v = p.variables[k];
        REQUIRE(v.dimensions >= 0 && v.dimensions <= kMaxDimensions);
        REQUIRE(!v.dynamic || v.dimensions <= 2); // array of array of T at the most
        std::uint64_t count = 1;
        for (int d = 0; d < v.dimensions; ++d) {
            REQUIRE(v.low[d] <= v.high[d]);
            count *= static_cast<std::uint64_t>(v.Extent(d));
        }
        // A dynamic array: its length, then its elements' cells.
        // An array of arrays: the number of rows, then each row's length and elements.
        REQUIRE(v.cellCount == (v.dynamic && v.dimensions == 2
                                    ? 1 + v.capacity * (v.rowCapacity + 1)
                                    : count * p.Stride(v) + (v.dynamic ? 1 : 0)));
        REQUIRE(v.firstCell == cells);
        cells += v.cellCount;
        REQUIRE(p.FindVariable(v.name) == static_cast<int>(k));
        REQUIRE(&p.VariableOf(v.firstCell) == &v);
        REQUIRE(&p.VariableOf(v.firstCell + v.cellCount - 1) == &v);
    }
    REQUIRE(cells == p.cellCount);

    const int loopCount = static_cast<int>(p.loops.size());
    for (int l = 0; l < loopCount; ++l) {
        const Loop& loop = p.loops[l];
        REQUIRE(loop.firstLine >= 1 && loop.firstLine <= loop.headerLine);
        REQUIRE(loop.headerLine <= loop.lastLine);
        REQUIRE(loop.lastLine <= static_cast<int>(p.lines.size()));
        // Parents come first, so the chain of parents always ends.
        REQUIRE(loop.parent >= -1 && loop.parent < l);
        if (loop.parent >= 0) {
            const Loop& outer = p.loops[loop.parent];
            REQUIRE(outer.firstLine <= loop.firstLine && loop.lastLine <= outer.lastLine);
        }
        REQUIRE(loop.routine >= -1 && loop.routine < static_cast<int>(p.routines.size()));
        if (loop.kind == Loop::Kind::For) {
            const std::vector<Variable>& list =
                loop.variableIsLocal ? p.routines[loop.routine].variables : p.variables;
            REQUIRE(loop.variable >= 0 && loop.variable < static_cast<int>(list.size()));
            const Variable& v = list[loop.variable];
            // Counting runs over integers or chars; a loop over an array's elements takes any
            // element type (strings, reals, booleans).
            REQUIRE(v.dimensions == 0 && !v.reference &&
                    (loop.overItems || v.type == ValueType::Integer || v.type == ValueType::Char));
        }
    }
    // A routine's frame: its parameters, result and locals side by side.
    for (const Routine& r : p.routines) {
        std::uint32_t offset = 0;
        for (const Variable& v : r.variables) {
            REQUIRE(v.firstCell == offset);
            REQUIRE(v.cellCount >= 1);
            offset += v.cellCount;
        }
        REQUIRE(offset == r.frameSize);
        REQUIRE(r.parameterCount <= static_cast<int>(r.variables.size()));
        REQUIRE(r.HasResult() == r.function);
        REQUIRE(r.endSite >= 0 && p.sites[r.endSite].kind == StepKind::Return);
    }

    std::vector<int> headers(p.loops.size(), 0);
    for (const StepSite& site : p.sites) {
        const SourceRange& r = site.range;
        REQUIRE(InSource(p, r.line, r.column));
        REQUIRE(InSource(p, r.endLine, r.endColumn));
        REQUIRE(r.endLine > r.line || (r.endLine == r.line && r.endColumn > r.column));
        REQUIRE(site.loop >= -1 && site.loop < loopCount);
        if (site.loop >= 0) {
            const Loop& loop = p.loops[site.loop];
            REQUIRE(loop.firstLine <= r.line && r.endLine <= loop.lastLine);
        }
        const bool header = site.kind == StepKind::ForHeader || site.kind == StepKind::While ||
                            site.kind == StepKind::Until;
        if (header) {
            REQUIRE(site.loop >= 0);
            const Loop::Kind kind = p.loops[site.loop].kind;
            REQUIRE((site.kind == StepKind::ForHeader) == (kind == Loop::Kind::For));
            REQUIRE((site.kind == StepKind::While) == (kind == Loop::Kind::While));
            REQUIRE((site.kind == StepKind::Until) == (kind == Loop::Kind::Repeat));
            ++headers[site.loop];
        }
    }
    for (const int h : headers) {
        REQUIRE(h == 1);
    }
}

// A value as a cell of that type can hold it (a var parameter's cell: a cell below it).
void CheckValue(const Program& p, std::span<const Frame> frames, const Access& a) {
    const Variable& v = p.VariableOf(a.cell, frames);
    if (a.state != CellState::Set) {
        return;
    }
    if (v.reference) {
        REQUIRE(a.value.AsInteger() >= 0 && a.value.AsInteger() < a.cell);
        return;
    }
    switch (p.CellType(a.cell, frames)) {
    case ValueType::Integer: {
        // int64, cardinal, qword hold their own ranges (in a record, a field of them may);
        // every other integer 32 bits.
        const auto wide = [](bool ranged, std::int64_t from, std::int64_t to) {
            return ranged && (from < INT32_MIN || to > INT32_MAX);
        };
        bool wideField = false;
        if (v.record >= 0) {
            for (const Field& f : p.records[static_cast<std::size_t>(v.record)].fields) {
                wideField = wideField || wide(f.ranged, f.from, f.to);
            }
        }
        if (wide(v.ranged, v.from, v.to)) {
            REQUIRE(a.value.AsInteger() >= v.from && a.value.AsInteger() <= v.to);
        } else if (!wideField) {
            REQUIRE(a.value.AsInteger() >= INT32_MIN && a.value.AsInteger() <= INT32_MAX);
        }
        break;
    }
    case ValueType::Boolean:
        REQUIRE(a.value.AsInteger() == 0 || a.value.AsInteger() == 1);
        break;
    case ValueType::Real:
        REQUIRE(std::isfinite(a.value.AsReal()));
        break;
    case ValueType::String:
        REQUIRE(StringOf(a.value).size() <= static_cast<std::size_t>(v.maxLength));
        break;
    case ValueType::Char:
        REQUIRE(a.value.AsInteger() >= 0 && a.value.AsInteger() <= 255);
        break;
    case ValueType::Set: // the bits of members 0 … 255, without trailing zero bytes
        REQUIRE(StringOf(a.value).size() <= 32);
        REQUIRE(StringOf(a.value).empty() || StringOf(a.value).back() != '\0');
        break;
    }
}

bool SameMemory(const Memory& a, const Memory& b) {
    if (a.frames.size() != b.frames.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.frames.size(); ++k) {
        if (a.frames[k].base != b.frames[k].base || a.frames[k].routine != b.frames[k].routine) {
            return false;
        }
    }
    return a.values == b.values && a.states == b.states;
}

void CheckJson(const Program& p, const Trace& t, std::size_t k, bool utf8) {
    const std::string line = StepJson(p, t, k);
    REQUIRE(JsonChecker(line).Valid());
    REQUIRE(line.starts_with("{\"step\":" + std::to_string(k + 1) + ","));
    REQUIRE(line.find('\n') == std::string::npos);
    REQUIRE((line.find(",\"error\":") != std::string::npos) == t.StepAt(k).failed);
    if (utf8) {
        REQUIRE(IsUtf8(line));
    }
}

void CheckTrace(const Program& p, std::string_view input, const Trace& t) {
    const std::size_t n = t.StepCount();
    REQUIRE(n <= static_cast<std::size_t>(kMaxSteps));

    // How the run ended, and the error that goes with it.
    const bool lastFailed = n > 0 && t.StepAt(n - 1).failed;
    switch (t.outcome) {
    case Outcome::Finished:
        REQUIRE(!lastFailed);
        REQUIRE(t.error.message.empty());
        break;
    case Outcome::RuntimeError: {
        if (t.Unrecorded()) { // the failing step was past the recorded ones
            REQUIRE(!lastFailed);
            REQUIRE(!t.error.message.empty());
            REQUIRE(InSource(p, t.error.line, t.error.column));
            break;
        }
        REQUIRE(lastFailed);
        REQUIRE(!t.error.message.empty());
        const SourceRange& r = p.sites[t.StepAt(n - 1).site].range;
        REQUIRE(t.error.line == r.line && t.error.column == r.column);
        break;
    }
    case Outcome::StepLimit:
        REQUIRE(n == static_cast<std::size_t>(kMaxSteps));
        REQUIRE(!lastFailed);
        REQUIRE(!t.error.message.empty());
        REQUIRE(InSource(p, t.error.line, t.error.column));
        break;
    }
    if (!IsUtf8(input)) {
        // Input that is not UTF-8 reaches the messages that quote it.
    } else {
        // The console may hold any byte a program printed (write(#150)), as Free Pascal's output
        // does; the trace's JSON stays UTF-8 (checked at each step).
        REQUIRE(IsUtf8(t.error.message));
    }

    Memory before;
    t.MemoryAfter(kNone, before);
    REQUIRE(before.values.size() == p.cellCount && before.states.size() == p.cellCount);
    // Before the first step only the cells with initial values have one.
    std::vector<CellState> startStates(p.cellCount, CellState::Unset);
    for (const InitialCell& c : p.initial) {
        REQUIRE(c.cell < p.cellCount);
        REQUIRE(before.values[c.cell] == Value{c.bits});
        startStates[c.cell] = CellState::Set;
    }
    REQUIRE(before.states == startStates);
    REQUIRE(t.ConsoleAfter(kNone).empty());

    // Where MemoryAfter and StepJson are checked: every step of a small run, about a hundred
    // spread over a large one, always the first and the last.
    // A step's JSON lists the loops around it, so deep nests make each line long.
    const std::size_t cost = n * (p.cellCount + 256 + 16 * p.loops.size());
    const std::size_t stride = cost <= 4'000'000 ? 1 : n / 100 + 1;
    const bool utf8 = IsUtf8(input);

    // Which loops run, for each active call (and the main program first).
    std::vector<std::vector<bool>> activeStack(1, std::vector<bool>(p.loops.size(), false));
    std::string echoed; // what the reads took, in order
    std::size_t printedLines = 0;
    Memory memory = before;
    Memory restored;
    std::size_t console = 0;
    for (std::size_t k = 0; k < n; ++k) {
        checkedStep = k;
        const Step& s = t.StepAt(k);
        REQUIRE(s.site < p.sites.size());
        REQUIRE(!s.failed || k == n - 1);
        const StepSite& site = p.sites[s.site];
        std::vector<bool>& active = activeStack.back();
        // Calls: the frame of a call appears before its writes, a return's goes after them.
        const std::size_t depthBefore = memory.frames.size();
        if (s.frame == FrameEvent::Call) {
            REQUIRE(s.routine >= 0 && s.routine < static_cast<int>(p.routines.size()));
            const auto base = static_cast<std::uint32_t>(memory.values.size());
            memory.frames.push_back(Frame{static_cast<std::uint32_t>(s.routine), base});
            memory.values.resize(base + p.routines[s.routine].frameSize);
            memory.states.resize(base + p.routines[s.routine].frameSize);
            REQUIRE(s.depth == depthBefore + 1);
            REQUIRE(
                site.routine ==
                (depthBefore == 0 ? -1 : static_cast<int>(memory.frames[depthBefore - 1].routine)));
        } else if (s.frame == FrameEvent::Return) {
            REQUIRE(depthBefore >= 1 && s.depth == depthBefore - 1);
            REQUIRE(s.routine == static_cast<int>(memory.frames.back().routine));
            REQUIRE(site.kind == StepKind::Return && site.routine == s.routine);
        } else {
            REQUIRE(s.depth == depthBefore);
            REQUIRE(site.kind != StepKind::Return || s.failed);
            REQUIRE(site.routine ==
                    (depthBefore == 0 ? -1 : static_cast<int>(memory.frames.back().routine)));
        }
        const std::vector<Frame> during = memory.frames;
        const std::vector<Frame> found = t.FramesDuring(k);
        REQUIRE(found.size() == during.size());
        for (std::size_t f = 0; f < found.size(); ++f) {
            REQUIRE(found[f].routine == during[f].routine && found[f].base == during[f].base);
        }

        // The console only grows, and what a step added is the difference.
        REQUIRE(s.consoleEnd >= console);
        REQUIRE(s.consoleEnd <= t.Console().size());
        REQUIRE(t.ConsoleAfter(k).size() == s.consoleEnd);
        REQUIRE(t.ConsoleAdded(k) == t.Console().substr(console, s.consoleEnd - console));
        if (site.kind == StepKind::Read) {
            echoed += t.ConsoleAdded(k);
        } else {
            for (const char c : t.ConsoleAdded(k)) {
                printedLines += c == '\n' ? 1 : 0;
            }
        }
        console = s.consoleEnd;

        const auto reads = t.Reads(k);
        const auto writes = t.Writes(k);
        // No cell twice among a step's reads, nor among its writes (SetLength writes thousands:
        // sorted, not compared pair by pair).
        for (const auto& list : {reads, writes}) {
            std::vector<std::uint32_t> cells;
            cells.reserve(list.size());
            for (const Access& a : list) {
                cells.push_back(a.cell);
            }
            std::sort(cells.begin(), cells.end());
            REQUIRE(std::adjacent_find(cells.begin(), cells.end()) == cells.end());
        }
        for (std::size_t i = 0; i < reads.size(); ++i) {
            const Access& a = reads[i];
            REQUIRE(a.cell < memory.values.size());
            REQUIRE(a.state == CellState::Set);
            CheckValue(p, during, a);
            // A read sees the memory before the step; read(a[1], a[a[1]]) may also see what
            // the same step wrote.
            bool seen = memory.states[a.cell] == CellState::Set && memory.values[a.cell] == a.value;
            if (!seen && site.kind == StepKind::Read) {
                for (const Access& w : writes) {
                    seen = seen || (w.cell == a.cell && w.value == a.value);
                }
            }
            REQUIRE(seen);
        }
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const Access& a = writes[i];
            REQUIRE(a.cell < memory.values.size());
            CheckValue(p, during, a);
            if (a.state == CellState::AfterLoop) {
                REQUIRE(site.kind == StepKind::ForHeader);
            }
        }

        // Loop events: only loop headers have them, in the order a loop can go through.
        const bool header = site.kind == StepKind::ForHeader || site.kind == StepKind::While ||
                            site.kind == StepKind::Until;
        if (!header) {
            REQUIRE(s.loop == LoopEvent::None);
        } else if (s.failed || s.frame == FrameEvent::Call) {
            // A header or condition that calls: its loop moves at its own step after the return.
            REQUIRE(s.loop == LoopEvent::None);
        } else {
            const int l = site.loop;
            switch (s.loop) {
            case LoopEvent::None:
                REQUIRE(false);
                break;
            case LoopEvent::Enter:
                REQUIRE(site.kind != StepKind::Until && !active[l]);
                active[l] = true;
                break;
            case LoopEvent::Skip:
                REQUIRE(site.kind != StepKind::Until && !active[l]);
                break;
            case LoopEvent::Again:
                REQUIRE(site.kind == StepKind::Until || active[l]);
                active[l] = true;
                break;
            case LoopEvent::Leave:
                REQUIRE(site.kind == StepKind::Until || active[l]);
                active[l] = false;
                break;
            }
        }
        // A for or while loop around the step is running (a repeat loop is only known to run
        // from its first until).
        for (int l = site.loop; l >= 0; l = p.loops[l].parent) {
            const bool own = header && l == site.loop;
            if (!own && p.loops[l].kind != Loop::Kind::Repeat) {
                REQUIRE(active[l]);
            }
        }
        // A for header writes its variable alone: set while the loop runs, one step further
        // on each pass, marked after the loop once it ends.
        if (site.kind == StepKind::ForHeader && !s.failed && s.frame == FrameEvent::None) {
            const Loop& loop = p.loops[site.loop];
            const std::uint32_t cell =
                loop.variableIsLocal
                    ? memory.frames.back().base +
                          p.routines[loop.routine].variables[loop.variable].firstCell
                    : p.variables[loop.variable].firstCell;
            // Over a set's members: none written when it is empty, the members rising, the
            // last one kept after the loop; over an array's elements or a string's characters
            // in any order.
            const bool empty = loop.overSet && s.loop == LoopEvent::Skip;
            REQUIRE(writes.size() == (empty ? 0u : 1u));
            REQUIRE(empty || writes[0].cell == cell);
            const bool running = s.loop == LoopEvent::Enter || s.loop == LoopEvent::Again;
            REQUIRE(empty || writes[0].state == (running ? CellState::Set : CellState::AfterLoop));
            if (s.loop == LoopEvent::Again || s.loop == LoopEvent::Leave) {
                REQUIRE(memory.states[cell] == CellState::Set);
                const std::int64_t delta =
                    writes[0].value.AsInteger() - memory.values[cell].AsInteger();
                REQUIRE(loop.overSet ? (s.loop == LoopEvent::Again ? delta > 0 || loop.overItems
                                                                   : delta == 0)
                                     : (delta == 1 || delta == -1));
            }
        }

        // break ends its innermost loop without a step of the loop's own.
        if (site.kind == StepKind::Break) {
            REQUIRE(site.loop >= 0);
            REQUIRE(active[site.loop] || p.loops[site.loop].kind == Loop::Kind::Repeat);
            active[site.loop] = false;
        }
        for (const Access& w : writes) {
            memory.values[w.cell] = w.value;
            memory.states[w.cell] = w.state;
        }
        if (s.frame == FrameEvent::Call) {
            activeStack.emplace_back(p.loops.size(), false);
        } else if (s.frame == FrameEvent::Return) {
            // A call returns only when its loops have ended (or exit left them).
            activeStack.pop_back();
            const std::uint32_t base = memory.frames.back().base;
            memory.frames.pop_back();
            memory.values.resize(base);
            memory.states.resize(base);
        }
        if (k % stride == 0 || k + 1 == n) {
            t.MemoryAfter(k, restored);
            REQUIRE(SameMemory(restored, memory));
            CheckJson(p, t, k, utf8);
        }
    }
    checkedStep = kNone;
    // Past the recorded steps, only the text printed (and the input shown) is kept.
    REQUIRE(!t.Unrecorded() || n == static_cast<std::size_t>(kMaxSteps));
    REQUIRE(t.unrecordedSteps <= CurrentUnrecordedLimit().steps);
    REQUIRE(console + t.UnrecordedConsole().size() == t.Console().size());
    REQUIRE(t.UnrecordedPrinted().size() <= t.UnrecordedConsole().size());
    REQUIRE(PrintedOutput(p, t).ends_with(t.UnrecordedPrinted()));
    REQUIRE(printedLines <= static_cast<std::size_t>(kMaxOutputLines));
    // The reads took the input from its start, in order.
    // The last line of the input shows with a line end even when the input has none.
    REQUIRE(input.starts_with(echoed) ||
            (!input.ends_with('\n') && echoed == std::string(input) + "\n"));
    // A run ends with no call or loop active, unless halt ended it where it stood.
    const bool halted = n > 0 && p.sites[t.StepAt(n - 1).site].kind == StepKind::Halt;
    if (t.outcome == Outcome::Finished && !halted && !t.Unrecorded()) {
        REQUIRE(activeStack.size() == 1 && memory.frames.empty());
        for (const bool a : activeStack.back()) {
            REQUIRE(!a);
        }
    }
}

// The same program, input and seed give the same run (string values: the same texts).
void CheckSameRun(const Program& program, const Trace& a, const Trace& b) {
    REQUIRE(a.outcome == b.outcome);
    REQUIRE(a.error.message == b.error.message);
    REQUIRE(a.error.line == b.error.line && a.error.column == b.error.column);
    REQUIRE(a.Console() == b.Console());
    REQUIRE(a.StepCount() == b.StepCount());
    for (std::size_t k = 0; k < a.StepCount(); ++k) {
        const Step& x = a.StepAt(k);
        const Step& y = b.StepAt(k);
        REQUIRE(x.site == y.site && x.loop == y.loop && x.failed == y.failed);
        REQUIRE(x.frame == y.frame && x.depth == y.depth && x.routine == y.routine);
        REQUIRE(x.consoleEnd == y.consoleEnd);
        const std::vector<Frame> frames = a.FramesDuring(k);
        const auto same = [&](std::span<const Access> p, std::span<const Access> q) {
            if (p.size() != q.size()) {
                return false;
            }
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (p[i].cell != q[i].cell || p[i].state != q[i].state || p[i].part != q[i].part) {
                    return false;
                }
                const Variable& v = program.VariableOf(p[i].cell, frames);
                const ValueType type = program.CellType(p[i].cell, frames);
                const bool text =
                    (type == ValueType::String || type == ValueType::Set) && !v.reference;
                if (text ? StringOf(p[i].value) != StringOf(q[i].value)
                         : p[i].value != q[i].value) {
                    return false;
                }
            }
            return true;
        };
        REQUIRE(same(a.Reads(k), b.Reads(k)));
        REQUIRE(same(a.Writes(k), b.Writes(k)));
    }
}

// What a run recorded of its files: each opening within the run's steps, its places in order
// and inside its text, and the files shown after any step among those opened by then. What the
// steps past the recorded ones did is kept as after the last of them (at StepCount()).
void CheckFiles(const Trace& trace) {
    if (!trace.files) {
        return;
    }
    const std::size_t steps = trace.StepCount() + (trace.Unrecorded() ? 1 : 0);
    const auto& openings = trace.files->openings;
    REQUIRE(openings.size() <= kMaxFileOpenings);
    for (const FileOpening& o : openings) {
        REQUIRE(o.openStep < steps);
        REQUIRE(o.closeStep == kNoStep || (o.closeStep >= o.openStep && o.closeStep < steps));
        REQUIRE(o.start <= o.text.size());
        REQUIRE(o.text.size() - o.start <= kMaxFileBytes);
        std::uint32_t previous = o.openStep;
        for (const auto& [step, end] : o.ends) {
            REQUIRE(step >= previous && step < steps);
            // A typed file may stand past its end (seek there, to write).
            REQUIRE(end <= (o.layout ? kMaxFileBytes : o.text.size()));
            previous = step;
        }
        REQUIRE(o.EndAfter(kNone) == o.start);
        REQUIRE((o.changes.empty() || o.layout));
        if (o.layout) { // its bytes after each step, undone from the last: the last are the text
            REQUIRE(o.BytesAfter(steps) == o.text);
            for (const auto& c : o.changes) {
                REQUIRE(c.step >= o.openStep && c.step < steps);
                REQUIRE(o.BytesAfter(c.step).size() <= kMaxFileBytes);
            }
        }
    }
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        for (std::size_t i : trace.files->ShownAfter(k)) {
            REQUIRE(i < openings.size() && openings[i].openStep <= k);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Past the recorded steps a run goes on for a bounded number of steps, not a time: a find
    // replays the same way on any machine, and a slow one is not taken for a hang.
    static const bool limited = (SetUnrecordedLimit({600000, 200000}), true);
    (void)limited;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string_view input;
    if (const std::size_t marker = bytes.find(kInputMarker); marker != std::string_view::npos) {
        input = bytes.substr(marker + kInputMarker.size());
        bytes = bytes.substr(0, marker + 1); // the program keeps its last line end
    }
    MemoryFiles files;
    constexpr std::string_view kFileMarker = "\n%%file ";
    if (std::size_t at = input.find(kFileMarker); at != std::string_view::npos) {
        std::string_view rest = input.substr(at);
        input = input.substr(0, at + 1);
        while (rest.starts_with(kFileMarker)) {
            rest.remove_prefix(kFileMarker.size());
            const std::size_t nameEnd = rest.find('\n');
            const std::string name(rest.substr(0, nameEnd));
            rest =
                nameEnd == std::string_view::npos ? std::string_view() : rest.substr(nameEnd + 1);
            const std::size_t next = rest.find(kFileMarker);
            files.files[name] = std::string(
                rest.substr(0, next == std::string_view::npos ? rest.size() : next + 1));
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
        }
    }

    const SourceText source = DecodeSource(bytes);
    CheckDecoded(bytes, source);
    if (!source.ok) {
        return 0;
    }
    const CompileResult compiled = Compile(source.text);
    if (!compiled.ok) {
        CheckCompileError(compiled);
        return 0;
    }
    const Program& program = compiled.program;
    CheckProgram(program);

    // The input data by the rules of an input file, as the command line and the window read it.
    const SourceText decodedInput = DecodeInput(input);
    if (!decodedInput.ok) {
        return 0;
    }
    input = decodedInput.text;
    FpcRandom random(1);
    const Trace trace = Run(program, input, random, files);
    CheckTrace(program, input, trace);
    CheckFiles(trace);

    // Short runs again: anything left uninitialised or kept between runs shows as a difference.
    if (trace.StepCount() <= 2000) {
        FpcRandom again(1);
        const Trace second = Run(program, input, again, files);
        CheckSameRun(program, trace, second);
        REQUIRE((trace.files == nullptr) == (second.files == nullptr));
        if (trace.files) {
            const auto& a = trace.files->openings;
            const auto& b = second.files->openings;
            REQUIRE(a.size() == b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                REQUIRE(a[i].text == b[i].text && a[i].ends == b[i].ends &&
                        a[i].closeStep == b[i].closeStep);
            }
        }
    }
    return 0;
}
