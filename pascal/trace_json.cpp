#include "trace_json.h"

#include "operations.h"
#include "records.h"
#include "source.h"

#include <algorithm>
#include <cstdio>

namespace rowswap::pascal {

namespace {

// A JSON string of UTF-8 text; a stray byte, should one come, is written as the code point of
// the same number, so that the line stays UTF-8.
void Quote(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t k = 0; k < s.size(); ++k) {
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

// One access: its cell's name, for a cell of a call the frame (1 for the first call active),
// and its value, or for a var parameter the cell it stands for.
void Access1(std::string& out, const Program& p, std::span<const Frame> frames, const Access& a) {
    out += "{\"name\":";
    Quote(out, p.CellName(a.cell, frames));
    const int frame = p.FrameOf(a.cell, frames);
    if (frame >= 0) {
        out += ",\"frame\":" + std::to_string(frame + 1);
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
                out += ",\"char\":" + std::to_string(a.part);
            }
        } else if (t == ValueType::Boolean) {
            out += a.value.AsInteger() != 0 ? "true" : "false";
        } else {
            out += std::to_string(a.value.AsInteger());
        }
        if (a.state == CellState::AfterLoop) {
            out += ",\"afterLoop\":true";
        }
        out += '}';
    }
}

void Accesses(std::string& out, const Program& p, std::span<const Frame> frames,
              std::span<const Access> list) {
    out += '[';
    bool first = true;
    for (const Access& a : list) {
        if (!first) {
            out += ',';
        }
        first = false;
        Access1(out, p, frames, a);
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
    std::string out = "{\"step\":" + std::to_string(k + 1);
    out += ",\"line\":" + std::to_string(site.range.line);
    out += ",\"column\":" + std::to_string(site.range.column);
    out += ",\"endLine\":" + std::to_string(site.range.endLine);
    out += ",\"endColumn\":" + std::to_string(site.range.endColumn);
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
    // The loops around the step, outermost first.
    std::vector<int> chain;
    for (int l = site.loop; l >= 0; l = p.loops[l].parent) {
        chain.push_back(l);
    }
    for (std::size_t i = chain.size(); i-- > 0;) {
        const Loop& l = p.loops[chain[i]];
        out += "[" + std::to_string(l.firstLine) + "," + std::to_string(l.lastLine) + "]";
        if (i > 0) {
            out += ',';
        }
    }
    out += ']';
    std::vector<Frame> frames;
    if (!p.routines.empty()) {
        frames = trace.FramesDuring(k);
        if (site.routine >= 0) {
            out += ",\"routine\":";
            Quote(out, p.routines[static_cast<std::size_t>(site.routine)].name);
        }
        out += ",\"depth\":" + std::to_string(s.depth);
    }
    if (s.frame == FrameEvent::Call) {
        // The arguments: what the step wrote into the new frame's parameters.
        const Routine& r = p.routines[static_cast<std::size_t>(s.routine)];
        out += ",\"call\":{\"routine\":";
        Quote(out, r.name);
        out += ",\"arguments\":";
        std::vector<Access> arguments;
        for (const Access& a : trace.Writes(k)) {
            if (p.FrameOf(a.cell, frames) == static_cast<int>(frames.size()) - 1) {
                arguments.push_back(a);
            }
        }
        Accesses(out, p, frames, arguments);
        out += '}';
    } else if (s.frame == FrameEvent::Return) {
        const Routine& r = p.routines[static_cast<std::size_t>(s.routine)];
        out += ",\"return\":{\"routine\":";
        Quote(out, r.name);
        // A record handed back is written by the fields its caller's step writes.
        if (r.HasResult() && r.variables[static_cast<std::size_t>(r.resultVariable)].record < 0) {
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
