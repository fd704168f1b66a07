#include "trace_json.h"

#include "operations.h"
#include "records.h"
#include "source.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace rowswap::pascal {

namespace {

// A field's name (with its comma and colon) and a whole number, without a string in between.
template <typename N> void Number(std::string& out, std::string_view field, N n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out += field;
    out.append(digits, end);
}

// A JSON string of UTF-8 text; a stray byte, should one come, is written as the code point of
// the same number, so that the line stays UTF-8.
void Quote(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t k = 0; k < s.size(); ++k) {
        // A run of plain ASCII goes in at once.
        std::size_t plain = k;
        while (plain < s.size() && static_cast<unsigned char>(s[plain]) >= 0x20 &&
               static_cast<unsigned char>(s[plain]) < 0x80 && s[plain] != '"' && s[plain] != '\\') {
            ++plain;
        }
        if (plain > k) {
            out.append(s.substr(k, plain - k));
            k = plain - 1;
            continue;
        }
        const char c = s[k];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else if (const std::size_t n = FirstCodePoint(s.substr(k)).second; n > 1) {
                out.append(s.substr(k, n));
                k += n - 1;
            } else { // a stray byte
                const auto b = static_cast<unsigned char>(c);
                out += static_cast<char>(0xC0 | (b >> 6));
                out += static_cast<char>(0x80 | (b & 0x3F));
            }
        }
    }
    out += '"';
}

// A string or char value as a JSON string of its text, its letters in UTF-8.
void Text1(std::string& out, ValueType t, Value v) {
    const char one = static_cast<char>(v.AsInteger());
    Quote(out, LettersText(t == ValueType::Char ? std::string_view(&one, 1) : StringOf(v)));
}

const char* KindName(StepKind k) {
    switch (k) {
    case StepKind::Assign:
        return "assign";
    case StepKind::Call:
        return "call";
    case StepKind::Write:
        return "write";
    case StepKind::Read:
        return "read";
    case StepKind::If:
        return "if";
    case StepKind::ForHeader:
        return "for";
    case StepKind::While:
        return "while";
    case StepKind::Until:
        return "until";
    case StepKind::Return:
        return "return";
    case StepKind::Break:
        return "break";
    case StepKind::Continue:
        return "continue";
    case StepKind::Halt:
        return "halt";
    case StepKind::Case:
        return "case";
    case StepKind::With:
        return "with";
    }
    return "";
}

const char* LoopName(LoopEvent e) {
    switch (e) {
    case LoopEvent::Enter:
        return "enter";
    case LoopEvent::Again:
        return "again";
    case LoopEvent::Leave:
        return "leave";
    case LoopEvent::Skip:
        return "skip";
    case LoopEvent::None:
        break;
    }
    return nullptr;
}

// The calls a step's cells belong to: the newest active during the step and as many older
// ones as the cells (and the cells its var parameters stand for) reach, oldest first, with the
// number of older calls left out. A step deep in recursion touches its own frame and seldom
// more, so this costs no more than the step, however deep the stack.
struct StepFrames {
    // Most steps need one or two calls: those are kept here, more in `more`.
    std::array<Frame, 4> few;
    std::vector<Frame> more;
    std::size_t count = 0;
    std::size_t below = 0;

    std::span<const Frame> frames() const {
        return more.empty() ? std::span<const Frame>(few.data(), count) : more;
    }
    const Frame& Oldest() const { return more.empty() ? few[count - 1] : more.back(); }
    void Add(Frame f) { // an older call
        if (more.empty() && count < few.size()) {
            few[count++] = f;
            return;
        }
        if (more.empty()) {
            more.assign(few.begin(), few.begin() + count);
        }
        more.push_back(f);
        ++count;
    }
};

void FramesOfStep(const Program& p, const Trace& trace, std::size_t k, StepFrames& out) {
    std::uint32_t oldest = trace.NewestCallDuring(k);
    if (oldest == Trace::kNoCall) {
        return;
    }
    out.Add(trace.CallAt(oldest).frame); // newest first until the end
    const auto reach = [&](std::uint32_t cell) {
        while (cell >= p.cellCount && cell < out.Oldest().base &&
               trace.CallAt(oldest).parent != Trace::kNoCall) {
            oldest = trace.CallAt(oldest).parent;
            out.Add(trace.CallAt(oldest).frame);
        }
    };
    const auto reachAll = [&](std::span<const Access> list) {
        for (const Access& a : list) {
            reach(a.cell);
        }
    };
    reachAll(trace.Reads(k));
    reachAll(trace.Writes(k));
    // A var parameter's cell stands for a cell of an older call, or global.
    const auto referred = [&](std::span<const Access> list) {
        for (const Access& a : list) {
            if (a.cell < p.cellCount) {
                continue;
            }
            const std::span<const Frame> chain = out.frames();
            std::size_t own = 0;
            while (chain[own].base > a.cell && own + 1 < chain.size()) {
                ++own;
            }
            const Variable& v = p.VariableOf(a.cell, chain.subspan(own, 1));
            if (v.reference && a.cell == chain[own].base + v.firstCell) {
                reach(static_cast<std::uint32_t>(a.value.AsInteger()));
            }
        }
    };
    referred(trace.Reads(k));
    referred(trace.Writes(k));
    if (out.more.empty()) {
        std::reverse(out.few.begin(), out.few.begin() + out.count);
    } else {
        std::reverse(out.more.begin(), out.more.end());
    }
    const Step& s = trace.StepAt(k);
    const std::size_t active = s.depth + (s.frame == FrameEvent::Return ? 1u : 0u);
    out.below = active > out.count ? active - out.count : 0;
}

// One access: its cell's name, for a cell of a call the frame (1 for the first call active;
// `below` calls are left out of `frames`), and its value, or for a var parameter the cell it
// stands for.
void Access1(std::string& out, const Program& p, std::span<const Frame> frames, std::size_t below,
             const Access& a) {
    out += "{\"name\":";
    Quote(out, p.CellName(a.cell, frames));
    const int frame = p.FrameOf(a.cell, frames);
    if (frame >= 0) {
        Number(out, ",\"frame\":", static_cast<std::size_t>(frame) + below + 1);
    }
    const Variable& v = p.VariableOf(a.cell, frames);
    const ValueType t = p.CellType(a.cell, frames);
    if (v.reference && a.cell == frames[static_cast<std::size_t>(frame)].base + v.firstCell) {
        out += ",\"refersTo\":";
        Quote(out, ReferredName(p, v, static_cast<std::uint32_t>(a.value.AsInteger()), frames));
        out += '}';
        return;
    }
    out += ",\"value\":";
    {
        if (a.state == CellState::Unset) {
            out += "null"; // a record's copy left the field without a value
        } else if (t == ValueType::Real) {
            out += ValueText(t, a.value);
        } else if (t == ValueType::String || t == ValueType::Char) {
            Text1(out, t, a.value);
            if (a.part > 0) {
                Number(out, ",\"char\":", a.part);
            }
        } else if (t == ValueType::Boolean) {
            out += a.value.AsInteger() != 0 ? "true" : "false";
        } else {
            Number(out, "", a.value.AsInteger());
        }
        if (a.state == CellState::AfterLoop) {
            out += ",\"afterLoop\":true";
        }
        out += '}';
    }
}

void Accesses(std::string& out, const Program& p, const StepFrames& frames,
              std::span<const Access> list) {
    out += '[';
    bool first = true;
    for (const Access& a : list) {
        if (!first) {
            out += ',';
        }
        first = false;
        Access1(out, p, frames.frames(), frames.below, a);
    }
    out += ']';
}

void Value1(std::string& out, ValueType t, Value v) {
    if (t == ValueType::String || t == ValueType::Char) {
        Text1(out, t, v);
    } else if (t == ValueType::Boolean) {
        out += v.AsInteger() != 0 ? "true" : "false";
    } else {
        out += ValueText(t, v);
    }
}

} // namespace

std::string StepJson(const Program& p, const Trace& trace, std::size_t k) {
    const Step& s = trace.StepAt(k);
    const StepSite& site = p.sites[s.site];
    std::string out;
    out.reserve(320); // most steps' lines fit
    Number(out, "{\"step\":", k + 1);
    Number(out, ",\"line\":", site.range.line);
    Number(out, ",\"column\":", site.range.column);
    Number(out, ",\"endLine\":", site.range.endLine);
    Number(out, ",\"endColumn\":", site.range.endColumn);
    out += ",\"kind\":\"";
    out += KindName(site.kind);
    out += '"';
    if (const char* loop = LoopName(s.loop)) {
        out += ",\"loop\":\"";
        out += loop;
        out += '"';
    }
    if (s.condition >= 0) {
        out += s.condition != 0 ? ",\"condition\":true" : ",\"condition\":false";
    }
    out += ",\"loops\":[";
    // The loops around the step, outermost first (most steps are in a few).
    std::array<int, 8> few;
    std::vector<int> many;
    std::size_t nest = 0;
    for (int l = site.loop; l >= 0; l = p.loops[l].parent) {
        if (nest == few.size()) {
            many.assign(few.begin(), few.end());
        }
        if (nest < few.size()) {
            few[nest] = l;
        } else {
            many.push_back(l);
        }
        ++nest;
    }
    for (std::size_t i = nest; i-- > 0;) {
        const Loop& l = p.loops[i < few.size() && many.empty() ? few[i] : many[i]];
        Number(out, "[", l.firstLine);
        Number(out, ",", l.lastLine);
        out += i > 0 ? "]," : "]";
    }
    out += ']';
    StepFrames frames;
    if (!p.routines.empty()) {
        FramesOfStep(p, trace, k, frames);
        if (site.routine >= 0) {
            out += ",\"routine\":";
            Quote(out, p.routines[static_cast<std::size_t>(site.routine)].name);
        }
        Number(out, ",\"depth\":", static_cast<std::uint32_t>(s.depth));
    }
    if (s.frame == FrameEvent::Call) {
        // The arguments: what the step wrote into the new frame's parameters.
        const Routine& r = p.routines[static_cast<std::size_t>(s.routine)];
        out += ",\"call\":{\"routine\":";
        Quote(out, r.name);
        out += ",\"arguments\":";
        std::vector<Access> arguments;
        for (const Access& a : trace.Writes(k)) {
            if (p.FrameOf(a.cell, frames.frames()) == static_cast<int>(frames.count) - 1) {
                arguments.push_back(a);
            }
        }
        Accesses(out, p, frames, arguments);
        out += '}';
    } else if (s.frame == FrameEvent::Return) {
        const Routine& r = p.routines[static_cast<std::size_t>(s.routine)];
        out += ",\"return\":{\"routine\":";
        Quote(out, r.name);
        if (r.HasResult()) {
            out += ",\"value\":";
            Value1(out, r.result, trace.ResultAt(k));
        }
        out += '}';
    }
    out += ",\"reads\":";
    Accesses(out, p, frames, trace.Reads(k));
    out += ",\"writes\":";
    Accesses(out, p, frames, trace.Writes(k));
    const std::string_view added = trace.ConsoleAdded(k);
    out += ",\"printed\":";
    Quote(out, site.kind == StepKind::Read ? std::string_view() : added);
    if (site.kind == StepKind::Read) {
        out += ",\"input\":";
        Quote(out, added);
    }
    // What the step asked of the input, and whether it cleared the screen.
    const std::span<const InputCheck> asked = trace.InputChecks(k);
    if (!asked.empty()) {
        static const char* const queries[] = {"eof", "eoln", "seekeof", "seekeoln"};
        out += ",\"asked\":[";
        for (std::size_t i = 0; i < asked.size(); ++i) {
            out += i > 0 ? ",{\"query\":\"" : "{\"query\":\"";
            out += queries[static_cast<std::size_t>(asked[i].query)];
            out += asked[i].answer ? "\",\"answer\":true}" : "\",\"answer\":false}";
        }
        out += ']';
    }
    if (std::binary_search(trace.Clears().begin(), trace.Clears().end(),
                           static_cast<std::uint32_t>(k))) {
        out += ",\"clear\":true";
    }
    if (s.failed) {
        out += ",\"error\":";
        Quote(out, trace.error.message);
    }
    out += '}';
    return out;
}

} // namespace rowswap::pascal
