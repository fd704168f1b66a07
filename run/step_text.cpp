/*
 * Turns a step of a run into Russian UTF-8 words: one sentence about the whole step, and the
 * shorter texts for cells, conditions and calls it is built from or shown beside. For a program,
 * the step is looked up in the trace, its site in the program gives the statement and its kind,
 * and small note builders each word one aspect. A builder with nothing to say returns an empty
 * string, and the joining function drops those, so notes can be collected unconditionally and
 * their order in the list is the order they are said. The sample's sentence goes through the same
 * joining, but is made from values handed in directly. Nothing is kept between calls: each result
 * depends on the arguments alone.
 */
#include "step_text.h"

#include "diagnostic.h"
#include "operations.h"
#include "records.h"
#include "source.h"
#include "string_routines.h"
#include "text_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rowswap {

using namespace pascal;

namespace {

// The length of a space at `at` in UTF-8 (0: not a space), as Unicode counts spaces.
std::size_t SpaceAt(std::string_view s, std::size_t at) {
    // The caller must pass `at` inside the string, since this byte is read before any length
    // check.
    const auto c = static_cast<unsigned char>(s[at]);
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed,
    // so line ends count as spaces.
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    // Bytes below 0xC2 are ASCII or cannot begin a valid longer character, so a position in the
    // middle of a letter is never taken for a space. A sequence cut off by the end of the text is
    // no space either.
    if (c < 0xC2 || at + 1 >= s.size()) {
        return 0;
    }
    const auto c1 = static_cast<unsigned char>(s[at + 1]);
    // The two-byte spaces are U+0085 (next line) and U+00A0 (no-break space).
    if (c == 0xC2) {
        return c1 == 0x85 || c1 == 0xA0 ? 2 : 0;
    }
    if (at + 2 >= s.size()) {
        return 0;
    }
    const auto c2 = static_cast<unsigned char>(s[at + 2]);
    // Four bits of the lead byte and six of each following one: E2 80 89 gives 0x2000 | 0 | 0x09 =
    // 0x2009, a thin space. The number means something only once the check below has confirmed the
    // three-byte form.
    const unsigned code = ((c & 0x0Fu) << 12) | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
    if ((c & 0xF0) != 0xE0 || (c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) {
        return 0;
    }
    const bool space = code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 ||
                       code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
    return space ? 3 : 0;
}

// The format must take its precision as `*`, because `digits` is passed ahead of the number.
// snprintf cuts what does not fit, so the format has to keep the text under 64 characters.
std::string Number(const char* format, int digits, double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, digits, x);
    return buffer;
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
    // The length is tested first because std::equal reads as many characters of `text` as `word`
    // has. The casts matter too: tolower is undefined for negative char values, which bytes of
    // Cyrillic UTF-8 can be.
    return text.size() >= word.size() &&
           std::equal(word.begin(), word.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// «x = 5», a var parameter «a → m[3]»; a cell of a call other than the newest is told by its
// routine: «n (fact, вызов 2) = 3».
std::string Values(const Program& p, std::span<const Frame> frames, std::span<const Access> list) {
    // A step may write thousands (SetLength of a long array, an array copied): the first ones
    // are said, and how many more.
    constexpr std::size_t kSaid = 50;
    // The call to itself goes one level deep, as a list of exactly 50 is not over the limit. For
    // 53 accesses, 50 are spelled out and 3 are counted.
    if (list.size() > kSaid) {
        return Values(p, frames, list.first(kSaid)) + " и ещё " +
               CountOf(list.size() - kSaid, "значение", "значения", "значений");
    }
    std::string out;
    for (const Access& a : list) {
        if (!out.empty()) {
            out += ", ";
        }
        std::string name = p.CellName(a.cell, frames);
        const int f = p.FrameOf(a.cell, frames);
        // Frames run from the oldest call to the newest, so index f is call number f + 1. With
        // three frames, a cell of frame 1 gets «вызов 2», while a cell of frame 2, the newest, or
        // of no frame keeps its bare name.
        if (f >= 0 && f + 1 < static_cast<int>(frames.size())) {
            name += " (" + p.routines[frames[static_cast<std::size_t>(f)].routine].name +
                    ", вызов " + std::to_string(f + 1) + ")";
        }
        const Variable& v = p.VariableOf(a.cell, frames);
        // The cell that holds the reference itself: its value is read as an integer, the number of
        // the cell referred to, so the name of that cell is said instead of a value.
        if (v.reference && f >= 0 &&
            a.cell == frames[static_cast<std::size_t>(f)].base + v.firstCell) {
            out += name + " → " +
                   ReferredName(p, v, static_cast<std::uint32_t>(a.value.AsInteger()), frames);
            continue;
        }
        // One character of a string: «s[3] = 'x' (s = 'abxd')».
        if (v.type == ValueType::String && a.part > 0 && a.state != CellState::Unset &&
            a.part <= StringOf(a.value).size()) {
            const auto byte = static_cast<std::uint8_t>(StringOf(a.value)[a.part - 1]);
            out += name + "[" + std::to_string(a.part) + "] = " + CharText(byte) + " (" + name +
                   " = " + ValueText(v.type, a.value) + ")";
            continue;
        }
        // An unset cell is told by a fixed word, and its value is never formatted.
        out += name + " = " +
               (a.state == CellState::Unset ? std::string(words::kUndefined)
                                            : ValueText(p.CellType(a.cell, frames), a.value));
    }
    return out;
}

// «Условие a[j] > a[j + 1] истинно»: the condition of an if, while or until as written.
std::string ConditionNote(const Program& p, const StepSite& site, bool answer) {
    // SourceText has already folded spacing and line breaks into single spaces, which is why the
    // tails below can be matched with exactly one space in front. `condition` is a view into
    // `text`, so `text` must stay alive and unchanged.
    std::string text = rowswap::SourceText(p, site.range);
    std::string_view condition = text;
    for (std::string_view word : {"if", "while", "until"}) {
        // A space must follow the keyword, so an expression that merely begins with the same
        // letters is not cut. «while i < 3 do» loses «while » here and « do» below, leaving «i <
        // 3».
        if (StartsWithNoCase(condition, word) && condition.size() > word.size() &&
            SpaceAt(condition, word.size()) > 0) {
            condition.remove_prefix(word.size() + SpaceAt(condition, word.size()));
            for (std::string_view tail : {" then", " do"}) {
                if (condition.size() >= tail.size() &&
                    EqualNoCase(condition.substr(condition.size() - tail.size()), tail)) {
                    condition.remove_suffix(tail.size());
                    break;
                }
            }
            break;
        }
    }
    return "Условие " + std::string(condition) + (answer ? " истинно" : " ложно");
}

std::string LoopNote(const Program& p, const StepSite& site, LoopEvent e) {
    if (site.kind == StepKind::ForHeader) {
        const Loop& loop = p.loops[static_cast<std::size_t>(site.loop)];
        // The loop's variable is an index into one of two lists, the routine's own variables or
        // the program's globals. Picking the wrong list would name an unrelated variable.
        const std::vector<Variable>& list =
            loop.variableIsLocal ? p.routines[static_cast<std::size_t>(loop.routine)].variables
                                 : p.variables;
        const std::string& var = list[static_cast<std::size_t>(loop.variable)].name;
        switch (e) {
        case LoopEvent::Enter:
            return "Начало цикла по " + var;
        case LoopEvent::Leave:
            return "Выход из цикла по " + var;
        case LoopEvent::Skip:
            return "Цикл по " + var + " не выполняется ни разу";
        default:
            return {};
        }
    }
    if (site.kind == StepKind::While) {
        // In a while, entering and repeating mean the condition held; leaving and skipping mean it
        // did not.
        const bool on = e == LoopEvent::Enter || e == LoopEvent::Again;
        const std::string condition = ConditionNote(p, site, on);
        switch (e) {
        case LoopEvent::Enter:
            return condition + ": начало цикла";
        case LoopEvent::Again:
            return condition + ": цикл продолжается";
        case LoopEvent::Leave:
            return condition + ": выход из цикла";
        case LoopEvent::Skip:
            return condition + ": цикл не выполняется ни разу";
        default:
            return {};
        }
    }
    if (site.kind == StepKind::Until) {
        // The opposite sense to while: a true condition ends a repeat loop, and a false one sends
        // it round again.
        return e == LoopEvent::Leave ? ConditionNote(p, site, true) + ": выход из цикла"
                                     : ConditionNote(p, site, false) + ": цикл повторяется";
    }
    return {};
}

// What the step asked of the input: «Ввод не закончился».
std::string InputNote(const Trace& trace, std::size_t k) {
    std::vector<std::string> notes;
    for (const InputCheck& c : trace.InputChecks(k)) {
        const bool line = c.query == InputQuery::Eoln || c.query == InputQuery::SeekEoln;
        std::string note =
            line ? (c.answer ? "Строка ввода закончилась" : "Строка ввода не закончилась")
                 : (c.answer ? "Ввод закончился" : "Ввод не закончился");
        // One step may ask the same thing several times. Notes with the same wording are said
        // once, in the order first asked.
        if (std::find(notes.begin(), notes.end(), note) == notes.end()) {
            notes.push_back(std::move(note));
        }
    }
    std::string out;
    for (const std::string& n : notes) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

// crt's procedures: clrscr clears the screen; the others change nothing the window shows.
std::string CrtNote(const Trace& trace, std::size_t k, const StepSite& site) {
    if (site.kind != StepKind::Call) {
        return {};
    }
    // The binary search relies on the list of clearing steps being in ascending order.
    if (std::binary_search(trace.Clears().begin(), trace.Clears().end(),
                           static_cast<std::uint32_t>(k))) {
        return "Экран очищен";
    }
    switch (site.procedure) {
    case Procedure::GotoXY:
        return "gotoxy не действует: экран показывает текст по порядку";
    case Procedure::TextColor:
    case Procedure::TextBackground:
        return "Цвет не меняется: экран показывает текст одним цветом";
    case Procedure::Delay:
        return "delay не ждёт: паузу задают шаги";
    default:
        return {};
    }
}

// What step k took from each file it read and put into each file it wrote.
std::string FileNote(const Trace& trace, std::size_t k) {
    if (!trace.files) {
        return {};
    }
    std::string out;
    for (const FileOpening& o : trace.files->openings) {
        // Stopping at the first later opening relies on the openings being stored in the order of
        // their steps.
        if (o.openStep > k) {
            break;
        }
        // Step 0 has no step before it, and k - 1 would wrap round to a huge unsigned number, so
        // the opening's start position is used.
        const std::size_t before = k == 0 ? o.start : o.EndAfter(k - 1);
        const std::size_t after = o.EndAfter(k);
        if (o.layout) { // a typed file: where it stands now, in records
            // Any move counts for a typed file, backwards as well as forwards. Positions are in
            // bytes: with records of 8 bytes, position 24 in a file of 80 reads «запись 3 из 10».
            if (after != before) {
                const std::size_t size = o.layout->Size();
                out += (out.empty() ? "" : ". ") + std::string("Файл ") + o.name + ": запись " +
                       std::to_string(after / size) + " из " +
                       std::to_string(o.BytesAfter(k).size() / size);
            }
            continue;
        }
        // A text file is told only when its end moved forward; the bytes between the two positions
        // are what this step read or wrote.
        if (after <= before) {
            continue;
        }
        const std::string text =
            Simplified(LettersText(std::string_view(o.text).substr(before, after - before)));
        // A line end alone is simplified to nothing, so it is named in words rather than leaving
        // the note blank after its colon.
        out += (out.empty() ? "" : ". ") +
               std::string(o.Writing() ? "В файл " + o.name + " записано: "
                                       : "Из файла " + o.name + " прочитано: ") +
               (text.empty() ? std::string("перевод строки") : text);
    }
    return out;
}

// Spaces taken away at both ends only.
std::string Trimmed(std::string_view text) {
    // Unlike Simplified, this keeps the spacing inside the text as it is.
    std::size_t from = 0, to = text.size();
    while (from < to && SpaceAt(text, from) > 0) {
        from += SpaceAt(text, from);
    }
    while (to > from) {
        std::size_t start = to - 1; // the character that ends at `to`
        // Walks back over UTF-8 continuation bytes to the first byte of the last character. For
        // «a» and a no-break space (61 C2 A0), `to` is 3 and `start` goes from 2 to 1; the space
        // found there is 2 bytes long, exactly up to `to`, so it is cut.
        while (start > from && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        if (SpaceAt(text, start) != to - start) {
            break;
        }
        to = start;
    }
    return std::string(text.substr(from, to - from));
}

// The last character of UTF-8 text, when it is one byte.
bool EndsInPunctuation(const std::string& text) {
    // The emptiness test must come first, as back() on an empty string is undefined.
    return !text.empty() && std::string_view(".;:!?").find(text.back()) != std::string_view::npos;
}

} // namespace

// Puts «. » between parts, or only a space after a part that already ends in punctuation. Empty
// parts add no separator, so {«A», «», «B!», «C»} gives «A. B! C». No full stop is added at the
// end.
std::string JoinSentences(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;
        }
        if (!text.empty()) {
            text += EndsInPunctuation(text) ? " " : ". ";
        }
        text += part;
    }
    return text;
}

// Folds each run of spaces, line ends included, into one space and drops those at both ends. A
// space is only remembered when met and written when a further character follows, so a trailing
// one is never written and a leading one finds `out` still empty.
std::string Simplified(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t n = SpaceAt(text, at); n > 0) {
            space = true;
            at += n;
            continue;
        }
        if (space && !out.empty()) {
            out += ' ';
        }
        space = false;
        // Copying byte by byte keeps longer characters whole, because SpaceAt reports nothing for
        // their continuation bytes.
        out += text[at++];
    }
    return out;
}

// Tests run from the most special case to the general one: an unset cell first, then a file
// variable, then a boolean in the Abc dialect, and the rest goes to CellValueText.
std::string CellText(const Program& program, std::uint32_t cell, CellState state, Value value,
                     std::span<const Frame> frames) {
    if (state == CellState::Unset) {
        return words::kUndefined;
    }
    // Without frames only the program's own cells can be looked up, so the number is checked
    // against cellCount first. With frames the lookup gets them as well and needs no such check
    // here.
    if (frames.empty() ? cell < program.cellCount && program.VariableOf(cell).file
                       : program.VariableOf(cell, frames).file) { // its name and state
        return LettersText(StringOf(value));
    }
    // A boolean as the program's dialect prints it: PascalABC.NET's True, Free Pascal's TRUE.
    if (program.dialect == Dialect::Abc && (!frames.empty() || cell < program.cellCount) &&
        (frames.empty() ? program.CellType(cell) : program.CellType(cell, frames)) ==
            ValueType::Boolean) {
        return value.AsInteger() != 0 ? "True" : "False";
    }
    return CellValueText(program, cell, value, frames);
}

std::string ShortReal(double x) {
    // Infinities and NaN have no digit count to work from, so they take the ordinary text of a
    // real.
    if (!std::isfinite(x)) {
        return ValueText(ValueType::Real, Value::Real(x));
    }
    // The logarithm of zero is minus infinity, which could not be turned into an int below.
    // Negative zero compares equal and also gives «0.0».
    if (x == 0) {
        return "0.0";
    }
    const double a = std::fabs(x);
    std::string s;
    if (a >= 0.001 && a < 1e6) {
        // Four significant digits, at least one after the point, no trailing zeros.
        const int whole = int(std::floor(std::log10(a))) + 1;
        s = Number("%.*f", std::clamp(4 - whole, 1, 6), x);
        // Rounding can carry a number out of the fixed range: 999999.97 prints as 1000000.0.
        // Reading the text back catches this, and the number is printed anew as 1.000E+06, which
        // ends as 1.0E+06.
        const double back = std::strtod(s.c_str(), nullptr);
        if (back == 0 || std::fabs(back) >= 1e6) {
            s = Number("%.*E", 3, x);
        }
    } else {
        s = Number("%.*E", 3, x);
    }
    // 1.500E+12 -> 1.5E+12, 3.250 -> 3.25, 2.000 -> 2.0
    const std::size_t e = s.find('E');
    std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
    const std::string exponent = e == std::string::npos ? std::string() : s.substr(e);
    // Only the mantissa is trimmed, so zeros in the exponent stay, and the loop stops at «.0» to
    // leave one digit after the point.
    while (mantissa.size() > 2 && mantissa.back() == '0' &&
           mantissa.compare(mantissa.size() - 2, 2, ".0") != 0) {
        mantissa.pop_back();
    }
    return mantissa + exponent;
}

// Differs from CellText only for reals that are set. It takes no frames, so the cell's type is
// looked up among the program's own variables.
std::string CellShortText(const Program& program, std::uint32_t cell, CellState state,
                          Value value) {
    if (state != CellState::Unset && program.CellType(cell) == ValueType::Real) {
        return ShortReal(value.AsReal());
    }
    return CellText(program, cell, state, value);
}

bool CharPlaceInText(std::string_view bytes, int number, int& from, int& length) {
    // Numbers count from 1. On false, `from` and `length` are left untouched, so the caller must
    // not use them.
    if (number < 1 || static_cast<std::size_t>(number) > bytes.size()) {
        return false;
    }
    // A single character shown as a code, anywhere in the string, rules the place out, since the
    // one-letter-per-byte count below would no longer hold.
    for (const char c : bytes) {
        if (ShownAsCode(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // Every byte is one letter, one UTF-16 unit on the screen; an apostrophe is shown doubled.
    const auto start = static_cast<std::size_t>(number) - 1;
    const auto apostrophes = std::count(bytes.begin(), bytes.begin() + start, '\'');
    // The 1 is for the opening quote. For the string a'b, character 3 has start 2 and one
    // apostrophe before it, so from = 4, which is the b in 'a''b'.
    from = 1 + int(start) + int(apostrophes);
    length = bytes[start] == '\'' ? 2 : 1;
    return true;
}

std::string SourceText(const Program& program, const SourceRange& range) {
    std::string out;
    for (int line = range.line; line <= range.endLine; ++line) {
        // Lines are numbered from 1. A range that leaves the listing ends the text there, with
        // what was gathered so far.
        if (line < 1 || line > static_cast<int>(program.lines.size())) {
            break;
        }
        const std::string& text = program.lines[static_cast<std::size_t>(line - 1)];
        // Columns count characters (code points): the byte where each begins.
        std::vector<std::size_t> starts;
        for (std::size_t b = 0; b < text.size(); ++b) {
            if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) {
                starts.push_back(b);
            }
        }
        const auto size = static_cast<long>(starts.size());
        // Columns count from 1 and the end column is exclusive: in «if a > b then», columns 4 to 9
        // give characters 3 to 7, «a > b». Clamping `to` no lower than `from` keeps the length
        // from going negative when columns lie outside the line.
        const long from = std::clamp<long>(line == range.line ? range.column - 1 : 0, 0, size);
        const long to =
            std::clamp<long>(line == range.endLine ? range.endColumn - 1 : size, from, size);
        const auto byte = [&](long c) {
            // The position after the last character has no entry in `starts`, so it maps to the
            // end of the line's bytes.
            return c < size ? starts[static_cast<std::size_t>(c)] : text.size();
        };
        if (line > range.line) {
            out += ' ';
        }
        out += Simplified(std::string_view(text).substr(byte(from), byte(to) - byte(from)));
    }
    return out;
}

std::optional<bool> ConditionAnswer(const Program& p, const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    switch (p.sites[step.site].kind) {
    case StepKind::If:
    case StepKind::While:
    case StepKind::Until:
        // A negative condition means that none was recorded for this step; this differs from a
        // false one, which is 0.
        if (step.condition >= 0) {
            return step.condition != 0;
        }
        return std::nullopt;
    case StepKind::ForHeader:
        // The loop goes on while its variable has not passed the end.
        if (step.loop == LoopEvent::Enter || step.loop == LoopEvent::Again) {
            return true;
        }
        if (step.loop == LoopEvent::Leave || step.loop == LoopEvent::Skip) {
            return false;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::string CallTitle(const Program& p, const Trace& trace, std::size_t k,
                      std::span<const Frame> frames) {
    // The step must be one that enters a routine, and `frames` must already hold the new call as
    // its last frame: the writes into that frame are taken as the arguments, while writes to other
    // cells are left out.
    const Step& step = trace.StepAt(k);
    const Routine& r = p.routines[static_cast<std::size_t>(step.routine)];
    std::string arguments;
    for (const Access& a : trace.Writes(k)) {
        if (p.FrameOf(a.cell, frames) == static_cast<int>(frames.size()) - 1) {
            // Each argument goes through Values as a list of one, so a var parameter shows its
            // arrow here too.
            arguments +=
                (arguments.empty() ? "" : ", ") + Values(p, frames, std::span<const Access>(&a, 1));
        }
    }
    return r.name + "(" + arguments + ")";
}

std::string CallNote(const Program& p, const Trace& trace, std::size_t k,
                     std::span<const Frame> frames) {
    const Step& step = trace.StepAt(k);
    // Entering and returning are tested before the site's routine, as those steps need their own
    // wording. Other steps only say which routine they are in and how deep; a step outside
    // routines says nothing.
    if (step.frame == FrameEvent::Call) {
        return "Вызов " + CallTitle(p, trace, k, frames) + ", глубина " +
               std::to_string(step.depth);
    }
    if (step.frame == FrameEvent::Return) {
        const Routine& r = p.routines[static_cast<std::size_t>(step.routine)];
        if (r.HasResult()) {
            return r.name + " вернула " + ResultText(p, r, trace.ResultAt(k));
        }
        return "Процедура " + r.name + " закончилась";
    }
    const StepSite& site = p.sites[step.site];
    if (site.routine >= 0) {
        const Routine& r = p.routines[static_cast<std::size_t>(site.routine)];
        return std::string(r.function ? "Функция " : "Процедура ") + r.name + ", глубина " +
               std::to_string(step.depth);
    }
    return {};
}

std::string StepSentence(const Program& p, const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    const StepSite& site = p.sites[step.site];
    std::vector<std::string> parts;
    parts.push_back("Строка " + std::to_string(site.range.line) + ": " +
                    rowswap::SourceText(p, site.range));
    std::vector<Frame> frames;
    // A program without routines has no calls to tell of, and the empty frame list then makes the
    // lookups below treat cells as globals.
    if (!p.routines.empty()) {
        frames = trace.FramesDuring(k);
        parts.push_back(CallNote(p, trace, k, frames));
    }
    parts.push_back(InputNote(trace, k));
    parts.push_back(LoopNote(p, site, step.loop));
    if (site.kind == StepKind::If && step.condition >= 0) {
        parts.push_back(ConditionNote(p, site, step.condition != 0));
    }
    if (!trace.Reads(k).empty()) {
        parts.push_back("Прочитано: " + Values(p, frames, trace.Reads(k)));
    }
    if (!trace.Writes(k).empty()) {
        parts.push_back("Изменено: " + Values(p, frames, trace.Writes(k)));
    }
    if (const std::string added = Simplified(trace.ConsoleAdded(k)); !added.empty()) {
        // On a read step the text added to the console is the input typed there, so it is
        // announced as entered, not as printed.
        parts.push_back((site.kind == StepKind::Read ? "Введено: " : words::kScreenSays) + added);
    }
    parts.push_back(FileNote(trace, k));
    parts.push_back(CrtNote(trace, k, site));
    // The branches exclude each other, so a failure on this very step is said once. The other
    // endings belong to the last recorded step only, which is why they compare k + 1 with the step
    // count.
    if (step.failed) {
        parts.push_back("Ошибка выполнения: " + trace.error.message);
    } else if (k + 1 == trace.StepCount() &&
               (trace.outcome == Outcome::StepLimit || trace.outcome == Outcome::Stopped)) {
        parts.push_back(trace.error.message);
    } else if (k + 1 == trace.StepCount() && trace.Unrecorded()) {
        parts.push_back(UnrecordedNote(trace));
        // The run went on past the recorded steps, so an error that ended it has no step of its
        // own and is told on the last one recorded.
        if (trace.outcome == Outcome::RuntimeError) {
            parts.push_back("Ошибка выполнения: " + trace.error.message);
        }
    }
    return JoinSentences(parts);
}

std::string SampleSentence(int line, std::string_view lineText, LoopTurn loop, char loopVariable,
                           const std::vector<SaidValue>& reads,
                           const std::vector<SaidValue>& writes, std::string_view printed) {
    const auto values = [](const std::vector<SaidValue>& list) {
        std::string out;
        for (const SaidValue& v : list) {
            out += (out.empty() ? "" : ", ") + v.who + " = " + v.value;
        }
        return out;
    };
    std::vector<std::string> parts;
    if (line > 0) {
        // The statement as a program's step names it: without the «;» that ends it.
        std::string statement = Trimmed(lineText);
        if (!statement.empty() && statement.back() == ';') {
            statement.pop_back();
        }
        parts.push_back("Строка " + std::to_string(line) + ": " + statement);
        const std::string var(1, loopVariable);
        if (loop == LoopTurn::Begins) {
            parts.push_back("Начало цикла по " + var);
        } else if (loop == LoopTurn::Exits) {
            parts.push_back("Выход из цикла по " + var);
        }
    }
    if (!reads.empty()) {
        parts.push_back("Прочитано: " + values(reads));
    }
    if (!writes.empty()) {
        parts.push_back("Изменено: " + values(writes));
    }
    // Only the ends are trimmed, so columns the sample lined up with spaces keep their spacing.
    // Output of nothing but spaces is not mentioned.
    if (const std::string shown = Trimmed(printed); !shown.empty()) {
        parts.push_back(words::kScreenSays + shown);
    }
    return JoinSentences(parts);
}

// Gives «A[1, 2]: 5», followed by a comma and a word when the value was written or read. Any other
// mark adds nothing.
std::string ValueName(std::string_view who, std::string_view text, ValueMark mark) {
    std::string s = std::string(who) + ": " + std::string(text);
    if (mark == ValueMark::Written) {
        s += std::string(", ") + words::kWrittenWord;
    } else if (mark == ValueMark::Read) {
        s += std::string(", ") + words::kReadWord;
    }
    return s;
}

} // namespace rowswap
