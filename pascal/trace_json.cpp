#include "trace_json.h"

#include "operations.h"
#include "records.h"
#include "source.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <type_traits>
#include <vector>

namespace rowswap::pascal {

namespace {

// The text being written: appends that cost a check and a copy, without std::string's calls.
class Buffer {
public:
    [[gnu::always_inline]] void append(const char* p, std::size_t n) {
        Reserve(n);
        Copy(data_.data() + size_, p, n);
        size_ += n;
    }
    void append(std::string_view s) { append(s.data(), s.size()); }
    Buffer& operator+=(std::string_view s) {
        append(s);
        return *this;
    }
    Buffer& operator+=(char c) {
        Reserve(1);
        data_[size_++] = c;
        return *this;
    }
    std::string_view View() const { return {data_.data(), size_}; }
    std::size_t size() const { return size_; }
    void clear() { size_ = 0; }

    // Room for `more` characters past the end, to be written at End() and then counted in by
    // Added.
    [[gnu::always_inline]] void Reserve(std::size_t more) {
        if (size_ + more > data_.size()) [[unlikely]] {
            Grow(more);
        }
    }
    char* End() { return data_.data() + size_; }
    void Added(std::size_t n) { size_ += n; }

    // Appends into room made by Reserve, unchecked: a step makes room once for its fixed fields,
    // an access for its name and number.
    template <std::size_t N> [[gnu::always_inline]] void Raw(const char (&text)[N]) {
        std::memcpy(End(), text, N - 1);
        size_ += N - 1;
    }
    [[gnu::always_inline]] void Raw(std::string_view s) {
        Copy(End(), s.data(), s.size());
        size_ += s.size();
    }
    [[gnu::always_inline]] void Raw(char c) { data_[size_++] = c; }
    template <std::size_t N, typename I>
    [[gnu::always_inline]] void RawNumber(const char (&field)[N], I n);

private:
    // Most pieces are short (a name, a site's fields): copied in words here rather than by a
    // call to memcpy.
    [[gnu::always_inline]] static void Copy(char* to, const char* from, std::size_t n) {
        if (n >= 16) {
            if (n > 256) {
                std::memcpy(to, from, n);
                return;
            }
            std::size_t k = 0;
            for (; k + 16 < n; k += 16) {
                std::memcpy(to + k, from + k, 16);
            }
            std::memcpy(to + n - 16, from + n - 16, 16);
        } else if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                to[k] = from[k];
            }
        }
    }
    [[gnu::noinline]] void Grow(std::size_t more) {
        data_.resize(std::max(data_.size() * 2, size_ + more + 4096));
    }
    std::string data_;
    std::size_t size_ = 0;
};

// A literal text, its length known.
template <typename Out, std::size_t N>
[[gnu::always_inline]] inline void Put(Out& out, const char (&text)[N]) {
    out.append(text, N - 1);
}

// A whole number's digits written at `to` (which has room for 20 characters): the end.
[[gnu::always_inline]] inline char* Digits(char* to, std::uint64_t n) {
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    if (n < 10) {
        *to = static_cast<char>('0' + n);
        return to + 1;
    }
    if (n < 100) {
        std::memcpy(to, kPairs + 2 * n, 2);
        return to + 2;
    }
    std::size_t length = 3;
    for (std::uint64_t rest = n / 1000; rest != 0; rest /= 10) {
        ++length;
    }
    char* at = to + length;
    while (n >= 100) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (n >= 10) {
        std::memcpy(at - 2, kPairs + 2 * n, 2);
    } else {
        at[-1] = static_cast<char>('0' + n);
    }
    return to + length;
}
template <typename I> [[gnu::always_inline]] inline char* Digits(char* to, I n) {
    if constexpr (std::is_signed_v<I>) {
        if (n < 0) {
            *to = '-';
            return Digits(to + 1, std::uint64_t{0} - static_cast<std::uint64_t>(n));
        }
    }
    return Digits(to, static_cast<std::uint64_t>(n));
}

template <std::size_t N, typename I>
[[gnu::always_inline]] inline void Buffer::RawNumber(const char (&field)[N], I n) {
    char* const at = End();
    std::memcpy(at, field, N - 1);
    size_ += static_cast<std::size_t>(Digits(at + N - 1, n) - at);
}
// The room RawNumber needs past its field's name.
constexpr std::size_t kNumberRoom = 20;

// A field's name (with its comma and colon) and a whole number, without a string in between.
template <typename Out, std::size_t N, typename I>
[[gnu::always_inline]] inline void Number(Out& out, const char (&field)[N], I n) {
    if constexpr (std::is_same_v<Out, Buffer>) {
        constexpr std::size_t kDigits = 24;
        out.Reserve(N - 1 + kDigits);
        char* const at = out.End();
        std::memcpy(at, field, N - 1);
        char* const end = Digits(at + N - 1, n);
        out.Added(static_cast<std::size_t>(end - at));
    } else {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out.append(field, N - 1);
        out.append(digits, static_cast<std::size_t>(end - digits));
    }
}

// A JSON string of UTF-8 text; a stray byte, should one come, is written as the code point of
// the same number, so that the line stays UTF-8.
template <typename Out> void Quote(Out& out, std::string_view s) {
    if (s.empty()) {
        Put(out, "\"\"");
        return;
    }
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
            Put(out, "\\\"");
            break;
        case '\\':
            Put(out, "\\\\");
            break;
        case '\n':
            Put(out, "\\n");
            break;
        case '\r':
            Put(out, "\\r");
            break;
        case '\t':
            Put(out, "\\t");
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
template <typename Out> void Text1(Out& out, ValueType t, Value v) {
    const char one = static_cast<char>(v.AsInteger());
    Quote(out, LettersText(t == ValueType::Char ? std::string_view(&one, 1) : StringOf(v)));
}

// These words are the values of the "kind" field, so changing one changes the output format.
// Without a default case, a compiler can warn when a new StepKind has no name here.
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

} // namespace

// What does not change from step to step is worked out once, when first needed: a site's fixed
// fields, a cell's name (as JSON), type and whether it holds a reference, a routine's quoted
// name. The calls active are followed from step to step when the steps come in order.
class StepJsonWriter::Cache {
public:
    Cache(const Program& p, const Trace& trace) : p_(p), trace_(trace) {}

    struct Cell {
        std::string head; // {"name":"…"
        const Variable* variable = nullptr;
        ValueType type = ValueType::Integer;
        bool reference = false; // the cell of a var parameter (or a const array)
        // An enumeration's value, shown by its name, or a set, by its members: the cell as
        // MakeCell was given it, to name its value.
        bool named = false;
        bool plainInteger = false; // neither of those, nor a reference
        std::uint32_t at = 0;
        bool inFrame = false;
        Frame frame{};
    };

    // A global cell (frame < 0), or the cell `offset` cells into a frame of routine `routine`.
    const Cell& GlobalCell(std::uint32_t cell) {
        if (globals_.empty()) {
            globals_.assign(p_.cellCount, nullptr);
        }
        const Cell*& slot = globals_[cell];
        if (slot == nullptr) {
            slot = Make(cell, {});
        }
        return *slot;
    }
    const Cell& FrameCell(std::uint32_t routine, std::uint32_t offset) {
        if (frameStarts_.empty()) [[unlikely]] {
            MakeFrameSlots();
        }
        // Names and types within a frame depend only on the routine and the place.
        const FrameSlots& slots = frameStarts_[routine];
        if (offset >= slots.size) [[unlikely]] {
            // (not met: a step's cells lie in its frames)
            const Frame alone{routine, p_.cellCount};
            spare_ = MakeCell(p_.cellCount + offset, std::span<const Frame>(&alone, 1));
            return spare_;
        }
        const Cell*& slot = frameSlots_[slots.start + offset];
        if (slot == nullptr) [[unlikely]] {
            const Frame alone{routine, p_.cellCount};
            slot = Make(p_.cellCount + offset, std::span<const Frame>(&alone, 1));
        }
        return *slot;
    }
    // Whether any cell of a frame of the routine holds a reference (a var parameter's).
    bool HoldsReferences(std::uint32_t routine) {
        if (frameStarts_.empty()) [[unlikely]] {
            MakeFrameSlots();
        }
        return referring_[routine] != 0;
    }
    bool AnyReferences() {
        if (frameStarts_.empty()) [[unlikely]] {
            MakeFrameSlots();
        }
        return anyReferences_;
    }

    const std::string& Site(std::uint32_t k) {
        if (sites_.empty()) {
            sites_.resize(p_.sites.size());
        }
        std::string& s = sites_[k];
        if (s.empty()) {
            MakeSite(p_.sites[k], s);
        }
        return s;
    }
    std::size_t SiteSplit(std::uint32_t k) const { return siteSplits_[k]; }

    // A step's fields after its number up to its call: the site's with the loop event and the
    // condition put in, and the name of the depth field when the program has routines.
    std::string_view Fields(const Step& s) {
        const std::size_t at = std::size_t{s.site} * 15 + static_cast<std::size_t>(s.loop) * 3 +
                               static_cast<std::size_t>(s.condition + 1);
        if (fields_.empty()) {
            fields_.resize(p_.sites.size() * 15);
        }
        std::string& f = fields_[at];
        if (f.empty()) {
            const std::string& fixed = Site(s.site);
            const std::size_t split = SiteSplit(s.site);
            f.assign(fixed, 0, split);
            static const char* const loops[] = {"", ",\"loop\":\"enter\"", ",\"loop\":\"again\"",
                                                ",\"loop\":\"leave\"", ",\"loop\":\"skip\""};
            f += loops[static_cast<std::size_t>(s.loop)];
            if (s.condition >= 0) {
                f += s.condition != 0 ? ",\"condition\":true" : ",\"condition\":false";
            }
            f.append(fixed, split);
            if (!p_.routines.empty()) {
                f += ",\"depth\":";
            }
        }
        return f;
    }

    // The frame of call `call`, the same as the step before's most often.
    Frame CallFrame(std::uint32_t call) {
        if (call != lastCall_) {
            lastCall_ = call;
            lastFrame_ = trace_.CallAt(call).frame;
        }
        return lastFrame_;
    }

    const std::string& RoutineName(std::size_t r) {
        if (routineNames_.empty()) {
            routineNames_.resize(p_.routines.size());
        }
        std::string& s = routineNames_[r];
        if (s.empty()) {
            Quote(s, p_.routines[r].name);
        }
        return s;
    }

    // The newest call active during step k.
    std::uint32_t NewestCallDuring(std::size_t k) {
        if (k != next_) {
            next_ = static_cast<std::size_t>(-1); // out of order: found afresh each time
            return trace_.NewestCallDuring(k);
        }
        const Step& s = trace_.StepAt(k);
        std::uint32_t during = after_;
        if (s.frame == FrameEvent::Call) {
            during = made_++;
            after_ = during;
        } else if (s.frame == FrameEvent::Return && after_ != Trace::kNoCall) {
            after_ = trace_.CallAt(after_).parent;
        }
        ++next_;
        return during;
    }

    // `{"step":n`: the text is kept ready for the next step, its number one more, so that it is
    // made (a digit or two counted up) well before it is copied out.
    void StepNumber(Buffer& out, std::size_t n) {
        constexpr std::size_t kHead = sizeof "{\"step\":" - 1;
        if (n != number_ || numberLength_ == 0) {
            std::memcpy(numberText_.data(), "{\"step\":", kHead);
            numberLength_ = static_cast<std::size_t>(Digits(numberText_.data() + kHead, n) -
                                                     numberText_.data());
        }
        out.Raw(std::string_view(numberText_.data(), numberLength_));
        std::size_t i = numberLength_;
        while (i > kHead && numberText_[i - 1] == '9') {
            numberText_[--i] = '0';
        }
        if (i == kHead) { // 999 to 1000
            numberText_[kHead] = '1';
            numberText_[numberLength_++] = '0';
        } else {
            ++numberText_[i - 1];
        }
        number_ = n + 1;
    }

    std::vector<Access> arguments; // of a call's step, reused
    Buffer buffer;                 // the lines written

private:
    [[gnu::noinline]] void MakeFrameSlots() {
        std::uint32_t total = 0;
        frameStarts_.reserve(p_.routines.size() + 1);
        referring_.reserve(p_.routines.size() + 1);
        for (const Routine& r : p_.routines) {
            frameStarts_.push_back({total, r.frameSize});
            total += r.frameSize;
            referring_.push_back(std::any_of(r.variables.begin(), r.variables.end(),
                                             [](const Variable& v) { return v.reference; }));
            anyReferences_ = anyReferences_ || referring_.back() != 0;
        }
        frameStarts_.push_back({total, 0}); // never empty from here on
        frameSlots_.assign(total, nullptr);
    }
    [[gnu::noinline]] const Cell* Make(std::uint32_t cell, std::span<const Frame> frames) {
        return &cells_.emplace_back(MakeCell(cell, frames));
    }
    Cell MakeCell(std::uint32_t cell, std::span<const Frame> frames) const {
        Cell c;
        c.head = "{\"name\":";
        Quote(c.head, p_.CellName(cell, frames));
        c.variable = &p_.VariableOf(cell, frames);
        c.type = p_.CellType(cell, frames);
        const std::uint32_t base = frames.empty() ? 0 : frames[0].base;
        c.reference = c.variable->reference && cell == base + c.variable->firstCell;
        c.named = !c.reference && (c.type == ValueType::Set || p_.CellEnum(cell, frames) >= 0);
        c.plainInteger = !c.reference && !c.named && c.type == ValueType::Integer;
        c.at = cell;
        c.inFrame = !frames.empty();
        if (c.inFrame) {
            c.frame = frames[0];
        }
        return c;
    }

    // A site's fields before its loop event (up to the split), and those after its condition.
    void MakeSite(const StepSite& site, std::string& out) {
        Number(out, ",\"line\":", site.range.line);
        Number(out, ",\"column\":", site.range.column);
        Number(out, ",\"endLine\":", site.range.endLine);
        Number(out, ",\"endColumn\":", site.range.endColumn);
        Put(out, ",\"kind\":\"");
        out += KindName(site.kind);
        out += '"';
        if (siteSplits_.empty()) {
            siteSplits_.resize(p_.sites.size());
        }
        siteSplits_[static_cast<std::size_t>(&site - p_.sites.data())] = out.size();
        Put(out, ",\"loops\":[");
        // The loops around the step, outermost first.
        std::vector<int> nest;
        for (int l = site.loop; l >= 0; l = p_.loops[static_cast<std::size_t>(l)].parent) {
            nest.push_back(l);
        }
        for (std::size_t i = nest.size(); i-- > 0;) {
            const Loop& l = p_.loops[static_cast<std::size_t>(nest[i])];
            Number(out, "[", l.firstLine);
            Number(out, ",", l.lastLine);
            out += i > 0 ? "]," : "]";
        }
        out += ']';
        if (!p_.routines.empty() && site.routine >= 0) {
            Put(out, ",\"routine\":");
            Quote(out, p_.routines[static_cast<std::size_t>(site.routine)].name);
        }
    }

    const Program& p_;
    const Trace& trace_;
    std::deque<Cell> cells_; // where they stay, as the slots point to them
    Cell spare_;
    std::vector<const Cell*> globals_;    // into cells_, null for none yet
    std::vector<const Cell*> frameSlots_; // the same, by routine and place
    struct FrameSlots {
        std::uint32_t start = 0; // into frameSlots_
        std::uint32_t size = 0;  // the routine's frame size
    };
    std::vector<FrameSlots> frameStarts_; // by routine
    std::vector<std::uint8_t> referring_; // by routine: HoldsReferences
    bool anyReferences_ = false;
    std::vector<std::string> sites_;
    std::vector<std::size_t> siteSplits_;
    std::vector<std::string> routineNames_;
    std::vector<std::string> fields_; // by site, loop event and condition
    std::uint32_t lastCall_ = Trace::kNoCall;
    Frame lastFrame_{};
    std::size_t next_ = 0; // the step expected next
    std::array<char, 40> numberText_{};
    std::size_t numberLength_ = 0;
    std::size_t number_ = 0;
    std::uint32_t after_ = Trace::kNoCall;
    std::uint32_t made_ = 0;
};

namespace {

using Cache = StepJsonWriter::Cache;

// The cached facts of a cell, given the calls it may belong to (oldest first); `frame` is set
// to the index of its call, or -1 for a global cell.
const Cache::Cell& CellOf(const Program& p, Cache& cache, std::span<const Frame> frames,
                          std::uint32_t cell, int& frame) {
    // As Program::FrameOf, here where it is called for every cell.
    frame = -1;
    if (cell >= p.cellCount) {
        for (std::size_t k = frames.size(); k-- > 0;) {
            if (frames[k].base <= cell) {
                frame = static_cast<int>(k);
                return cache.FrameCell(frames[k].routine, cell - frames[k].base);
            }
        }
    }
    return cache.GlobalCell(cell);
}

void FramesOfStep(const Program& p, const Trace& trace, Cache& cache, std::size_t k,
                  std::span<const Access> reads, std::span<const Access> writes, StepFrames& out) {
    std::uint32_t oldest = cache.NewestCallDuring(k);
    if (oldest == Trace::kNoCall) {
        return;
    }
    out.Add(cache.CallFrame(oldest)); // newest first until the end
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
    reachAll(reads);
    reachAll(writes);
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
            if (chain[own].base <= a.cell && cache.HoldsReferences(chain[own].routine) &&
                cache.FrameCell(chain[own].routine, a.cell - chain[own].base).reference) {
                reach(static_cast<std::uint32_t>(a.value.AsInteger()));
            }
        }
    };
    if (cache.AnyReferences()) {
        referred(reads);
        referred(writes);
    }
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
void AccessValue(Buffer& out, const Program& p, const Cache::Cell& c, std::span<const Frame> frames,
                 const Access& a);

void Access1(Buffer& out, const Program& p, Cache& cache, std::span<const Frame> frames,
             std::size_t below, const Access& a, bool comma) {
    int frame = -1;
    const Cache::Cell& c = CellOf(p, cache, frames, a.cell, frame);
    // Room for the comma, the name, the frame, a number and the end.
    out.Reserve(c.head.size() + 64 + 2 * kNumberRoom);
    if (comma) {
        out.Raw(',');
    }
    out.Raw(c.head);
    if (frame >= 0) {
        out.RawNumber(",\"frame\":", static_cast<std::size_t>(frame) + below + 1);
    }
    if (c.plainInteger && a.state != CellState::Unset) [[likely]] {
        out.RawNumber(",\"value\":", a.value.AsInteger());
        a.state == CellState::AfterLoop ? out.Raw(",\"afterLoop\":true}") : out.Raw('}');
        return;
    }
    AccessValue(out, p, c, frames, a);
}

// The rest of an access after its frame, for all but a plain integer's.
[[gnu::noinline]] void AccessValue(Buffer& out, const Program& p, const Cache::Cell& c,
                                   std::span<const Frame> frames, const Access& a) {
    if (c.reference) {
        Put(out, ",\"refersTo\":");
        Quote(out, ReferredName(p, *c.variable, static_cast<std::uint32_t>(a.value.AsInteger()),
                                frames));
        out += '}';
        return;
    }
    const ValueType t = c.type;
    if (t == ValueType::Integer && !c.named && a.state != CellState::Unset) {
        out.RawNumber(",\"value\":", a.value.AsInteger());
        a.state == CellState::AfterLoop ? out.Raw(",\"afterLoop\":true}") : out.Raw('}');
        return;
    }
    Put(out, ",\"value\":");
    if (a.state == CellState::Unset) {
        Put(out, "null"); // a record's copy left the field without a value
    } else if (t == ValueType::Real) {
        out += ValueText(t, a.value);
    } else if (t == ValueType::String || t == ValueType::Char) {
        Text1(out, t, a.value);
        if (a.part > 0) {
            Number(out, ",\"char\":", a.part);
        }
    } else if (t == ValueType::Boolean) {
        a.value.AsInteger() != 0 ? Put(out, "true") : Put(out, "false");
    } else if (c.named) { // as the memory view shows it: "wed", "[mon, wed]"
        Quote(out, CellValueText(p, c.at, a.value,
                                 c.inFrame ? std::span<const Frame>(&c.frame, 1)
                                           : std::span<const Frame>()));
    } else {
        Number(out, "", a.value.AsInteger());
    }
    if (a.state == CellState::AfterLoop) {
        Put(out, ",\"afterLoop\":true");
    }
    out += '}';
}

// A list's entries, without the brackets around them.
void Accesses(Buffer& out, const Program& p, Cache& cache, const StepFrames& frames,
              std::span<const Access> list) {
    const std::span<const Frame> chain = frames.frames();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Access1(out, p, cache, chain, frames.below, list[i], i > 0);
    }
}

void Value1(Buffer& out, ValueType t, Value v) {
    if (t == ValueType::String || t == ValueType::Char) {
        Text1(out, t, v);
    } else if (t == ValueType::Boolean) {
        out += v.AsInteger() != 0 ? "true" : "false";
    } else {
        out += ValueText(t, v);
    }
}

} // namespace

StepJsonWriter::StepJsonWriter(const Program& program, const Trace& trace)
    : p_(program), trace_(trace), cache_(std::make_unique<Cache>(program, trace)) {}

StepJsonWriter::~StepJsonWriter() = default;

void StepJsonWriter::Append(std::string& out, std::size_t k) {
    cache_->buffer.clear();
    Write(k);
    out += cache_->buffer.View();
}

void StepJsonWriter::Write(std::size_t k) {
    const Program& p = p_;
    const Trace& trace = trace_;
    Cache& cache = *cache_;
    Buffer& out = cache.buffer;
    const Step& s = trace.StepAt(k);
    const StepSite& site = p.sites[s.site];
    const std::string_view fields = cache.Fields(s);
    const std::span<const Access> reads = trace.Reads(k);
    const std::span<const Access> writes = trace.Writes(k);
    StepFrames frames;
    if (!p.routines.empty()) {
        FramesOfStep(p, trace, cache, k, reads, writes, frames);
    }
    // The fields up to the call's.
    out.Reserve(fields.size() + 64);
    cache.StepNumber(out, k + 1);
    out.Raw(fields);
    if (!p.routines.empty()) {
        char* const at = out.End();
        out.Added(static_cast<std::size_t>(Digits(at, static_cast<std::uint32_t>(s.depth)) - at));
    }
    if (s.frame == FrameEvent::Call) {
        // The arguments: what the step wrote into the new frame's parameters.
        Put(out, ",\"call\":{\"routine\":");
        out += cache.RoutineName(static_cast<std::size_t>(s.routine));
        Put(out, ",\"arguments\":[");
        std::vector<Access>& arguments = cache.arguments;
        arguments.clear();
        for (const Access& a : writes) {
            if (p.FrameOf(a.cell, frames.frames()) == static_cast<int>(frames.count) - 1) {
                arguments.push_back(a);
            }
        }
        Accesses(out, p, cache, frames, arguments);
        Put(out, "]}");
    } else if (s.frame == FrameEvent::Return) {
        const Routine& r = p.routines[static_cast<std::size_t>(s.routine)];
        Put(out, ",\"return\":{\"routine\":");
        out += cache.RoutineName(static_cast<std::size_t>(s.routine));
        // A record handed back is written by the fields its caller's step writes.
        if (r.HasResult() && r.variables[static_cast<std::size_t>(r.resultVariable)].record < 0) {
            Put(out, ",\"value\":");
            const Variable& v = r.variables[static_cast<std::size_t>(r.resultVariable)];
            if (v.type == ValueType::Set || v.enumType >= 0) {
                Quote(out, ResultText(p, r, trace.ResultAt(k)));
            } else {
                Value1(out, r.result, trace.ResultAt(k));
            }
        }
        out += '}';
    }
    Put(out, ",\"reads\":[");
    Accesses(out, p, cache, frames, reads);
    out.Reserve(32);
    out.Raw("],\"writes\":[");
    Accesses(out, p, cache, frames, writes);
    // (as Trace::ConsoleAdded)
    const std::uint32_t consoleFrom = k == 0 ? 0 : trace.StepAt(k - 1).consoleEnd;
    const std::string_view added =
        std::string_view(trace.Console()).substr(consoleFrom, s.consoleEnd - consoleFrom);
    out.Reserve(40);
    if (site.kind == StepKind::Read) {
        out.Raw("],\"printed\":\"\",\"input\":");
        Quote(out, added);
    } else if (added.empty()) {
        out.Raw("],\"printed\":\"\"");
    } else {
        out.Raw("],\"printed\":");
        Quote(out, added);
    }
    // What the step asked of the input, and whether it cleared the screen.
    const std::span<const InputCheck> asked = trace.InputChecks(k);
    if (!asked.empty()) {
        static const char* const queries[] = {"eof", "eoln", "seekeof", "seekeoln"};
        Put(out, ",\"asked\":[");
        for (std::size_t i = 0; i < asked.size(); ++i) {
            out += i > 0 ? ",{\"query\":\"" : "{\"query\":\"";
            out += queries[static_cast<std::size_t>(asked[i].query)];
            out += asked[i].answer ? "\",\"answer\":true}" : "\",\"answer\":false}";
        }
        out += ']';
    }
    if (!trace.Clears().empty() && std::binary_search(trace.Clears().begin(), trace.Clears().end(),
                                                      static_cast<std::uint32_t>(k))) {
        Put(out, ",\"clear\":true");
    }
    if (s.failed) {
        Put(out, ",\"error\":");
        Quote(out, trace.error.message);
    }
    out += '}';
}

std::string StepJson(const Program& p, const Trace& trace, std::size_t k) {
    std::string out;
    out.reserve(320); // most steps' lines fit
    StepJsonWriter(p, trace).Append(out, k);
    return out;
}

bool WriteStepsJson(const Program& p, const Trace& trace,
                    const std::function<bool(std::string_view)>& sink) {
    constexpr std::size_t kChunk = 1 << 16;
    StepJsonWriter writer(p, trace);
    Buffer& buffer = writer.cache_->buffer;
    const std::size_t count = trace.StepCount();
    for (std::size_t k = 0; k < count; ++k) {
        // The steps are read in order: asked for a little ahead, they are there when needed.
        if (k + 16 < count) {
            __builtin_prefetch(&trace.StepAt(k + 16));
        }
        writer.Write(k);
        buffer += '\n';
        if (buffer.size() >= kChunk) {
            if (!sink(buffer.View())) {
                return false;
            }
            buffer.clear();
        }
    }
    // A run that went on unrecorded ends with a line of its own: from which step on, how many
    // steps, what they printed (and the run-time error they met).
    if (trace.Unrecorded()) {
        Number(buffer, "{\"unrecorded\":{\"fromStep\":", trace.StepCount() + 1);
        Number(buffer, ",\"steps\":", trace.unrecordedSteps);
        Put(buffer, "},\"printed\":");
        Quote(buffer, trace.UnrecordedPrinted());
        if (trace.outcome == Outcome::RuntimeError) {
            Put(buffer, ",\"error\":");
            Quote(buffer, trace.error.message);
        }
        Put(buffer, "}\n");
    }
    return buffer.size() == 0 || sink(buffer.View());
}

} // namespace rowswap::pascal
