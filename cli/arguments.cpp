/*
 * Turns the command line into one Arguments value: a window to open, a console request for the
 * interpreter, a text to print or a failure with its message. The work has two passes. Read sorts
 * the raw words, by the table from Options, into options set, their values, plain arguments and
 * mistakes; ParseArguments then judges the combination in a fixed order, and its first objection
 * becomes the message. The same table feeds the help, and OptionIndex gives the positions in it,
 * so the table and the enumeration must change together. File names are kept as they came, while
 * user text quoted in a message goes through Shown first.
 */
#include "arguments.h"

#include "version.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
// windows.h still defines the old calling convention keyword, which is our namespace's name.
#undef pascal
#endif

namespace rowswap {
namespace {

// One option: its names (a one-letter name is written with one dash, the others with two), the
// name of its value (empty for an option without one) and its line in the help.
struct Option {
    std::vector<std::string_view> names;
    // Being empty or not is what decides whether Read takes a value for the option; the text
    // itself matters just to the help.
    std::string_view valueName;
    std::string_view description;
    // False for options that must be accepted on the command line but are not listed in the help.
    bool shownInHelp = true;
};

// Positions in the table that Options builds, in the same order. Found::set and Found::values are
// indexed by them too, so an option inserted in the table without its enumerator here would shift
// the meaning of those after it.
enum OptionIndex { kHelp, kVersion, kScale, kRun, kCheck, kTrace, kTable, kInput, kSeed, kStyle };

const std::vector<Option>& Options() {
    // Built once, on the first call, and never changed after, so references and pointers into it
    // stay good. The views in it point at string literals, which live as long as the program.
    static const std::vector<Option> options = [] {
        std::vector<Option> o = {
            {{"h", "help"}, {}, "Показать эту справку и выйти."},
            {{"v", "version"}, {}, "Показать версию программы и выйти."},
            {{"scale"},
             "F",
             "Нарисовать всё окно в F раз крупнее, F от 1 до 3 (например, 1,5 или 1.5). fit — "
             "самый крупный масштаб, при котором окно целиком помещается на экране (для "
             "проектора)."},
            {{"run"},
             "ФАЙЛ",
             "Выполнить программу на Паскале без окна и вывести то, что она печатает."},
            {{"check"}, "ФАЙЛ", "Только проверить (скомпилировать) программу."},
            {{"trace"}, "ФАЙЛ", "Выполнить программу и вывести её шаги, по строке JSON на шаг."},
            {{"table"},
             "ФАЙЛ",
             "Выполнить программу и вывести её трассировочную таблицу в формате CSV (столбцы "
             "через «;»)."},
            {{"input"}, "ФАЙЛ", "Входные данные для read и readln (с --run, --trace и --table)."},
            {{"seed"},
             "N",
             "Начальное значение генератора random, как RandSeed := N (с --run, --trace и "
             "--table)."},
        };
        // Qt's options, which the application object takes for itself: "style" first, as
        // kStyle says.
        for (std::string_view name :
             {"style", "stylesheet", "platform", "platformpluginpath", "platformtheme", "plugin",
              "session", "display", "geometry", "qwindowgeometry", "qwindowtitle", "qwindowicon",
              "title", "name"}) {
            // The value name is never shown, but it has to be non-empty: it makes Read take the
            // next word as the value. Without it, "offscreen" in "-platform offscreen" would be
            // left over as a file to open.
            o.push_back({{name}, "value", {}, false});
        }
        // Switches without a value: the word that follows one of them is read on its own.
        for (std::string_view name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
            o.push_back({{name}, {}, {}, false});
        }
        return o;
    }();
    return options;
}

// Gives the position in the table, which can be compared with OptionIndex. The name comes without
// dashes, so "-h", "--h" and "--help" all lead to kHelp.
std::optional<std::size_t> FindOption(std::string_view name) {
    const std::vector<Option>& options = Options();
    for (std::size_t k = 0; k < options.size(); ++k) {
        for (std::string_view n : options[k].names) {
            if (n == name) {
                return k;
            }
        }
    }
    return std::nullopt;
}

// The length of UTF-8 text in UTF-16 units, as the window's strings count it.
std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character and are skipped; the first byte of a
        // character counts for it. A first byte from 0xF0 up starts a character beyond U+FFFF,
        // which takes two UTF-16 units. So "Ф", two bytes, counts 1, and a four-byte emoji counts
        // 2.
        if ((c & 0xC0) != 0x80) {
            n += c >= 0xF0 ? 2 : 1;
        }
    }
    return n;
}

// An argument as a message shows it: UTF-8, with a character the system's encoding does not
// have as U+FFFD.
std::string Shown(std::string_view argument) {
#ifdef _WIN32
    // The arguments come in the system's ANSI code page; the messages are UTF-8.
    if (argument.empty()) {
        // MultiByteToWideChar fails for a length of zero, so empty text is answered before it is
        // called.
        return {};
    }
    // Each conversion is made twice: first without a buffer to learn the size, then into a string
    // of that size. The input length is given explicitly, so no terminating zero is counted or
    // written.
    const int wide =
        MultiByteToWideChar(CP_ACP, 0, argument.data(), int(argument.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argument.data(), int(argument.size()), w.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
#else
    std::string out;
    out.reserve(argument.size());
    const auto* p = reinterpret_cast<const unsigned char*>(argument.data());
    const std::size_t size = argument.size();
    for (std::size_t k = 0; k < size;) {
        const unsigned char c = p[k];
        // Stays 0 for a byte that cannot start a character: a continuation byte, 0xC0, 0xC1 or
        // anything above 0xF4.
        std::size_t length = 0;
        // The smallest code that needs this many bytes; a smaller result means an overlong form,
        // which is not valid UTF-8.
        std::uint32_t least = 0;
        if (c < 0x80) {
            length = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            least = 0x10000;
        }
        // The length is checked against the end of the text first, so the loop below never reads
        // past it.
        bool whole = length > 0 && k + length <= size;
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Each later byte adds six bits: E2 82 AC gives 0x2, then 0x82, then
        // 0x20AC, the euro sign.
        std::uint32_t code = length <= 1 ? c : c & (0x3F >> (length - 1));
        for (std::size_t i = 1; whole && i < length; ++i) {
            whole = (p[k + i] & 0xC0) == 0x80;
            code = (code << 6) | (p[k + i] & 0x3F);
        }
        // Rejects overlong forms, such as E0 80 80 with code 0 below 0x800, codes past the end of
        // Unicode, and surrogate halves.
        if (whole && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
            whole = false;
        }
        if (whole) {
            out.append(argument.substr(k, length));
            k += length;
        } else {
            out.append("\xEF\xBF\xBD");
            // Moves on by one byte, not by the supposed length, so a good character right after a
            // broken one is kept. A cut-off E2 82 at the end becomes two U+FFFD.
            ++k;
        }
    }
    return out;
#endif
}

// The help, in Russian, each description wrapped to a terminal's width beside its option.
std::string HelpText() {
    std::string text =
        "Использование: rowswap [параметры] [ФАЙЛ.pas]\n"
        "               rowswap --run|--check|--trace|--table ФАЙЛ [--input ФАЙЛ] [--seed N]\n\n"
        "Учебная программа: по шагам показывает, как выполняется программа на Паскале —\n"
        "встроенный пример (обмен первой и третьей строк массива 3 × 5) или своя программа.\n\n"
        "Параметры:\n";
    std::vector<std::string> heads;
    std::size_t width = 0;
    // Pointers into the static table, kept level with heads: entry k of both describes the same
    // option.
    std::vector<const Option*> shown;
    for (const Option& o : Options()) {
        if (!o.shownInHelp) {
            continue;
        }
        std::string head;
        for (std::string_view n : o.names) {
            head += head.empty() ? "" : ", ";
            head += n.size() == 1 ? "-" : "--";
            head += n;
        }
        if (!o.valueName.empty()) {
            head += " <" + std::string(o.valueName) + ">";
        }
        // Measured in UTF-16 units, since "ФАЙЛ" is eight bytes but four columns. The longest
        // heads are like "--input <ФАЙЛ>", so width comes to 14.
        width = std::max(width, Utf16Length(head));
        heads.push_back(std::move(head));
        shown.push_back(&o);
    }
    const auto pad = [](std::string s, std::size_t to) {
        const std::size_t have = Utf16Length(s);
        return have < to ? s + std::string(to - have, ' ') : s;
    };
    // Columns left for a description: 79 less the two spaces before the head, the head and the two
    // after it. With a width of 14 that is 61. From a width of 45 up it stays at 30, which also
    // keeps the unsigned subtraction from wrapping round.
    const std::size_t room = width + 4 < 79 - 30 ? 79 - width - 4 : 30;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        std::string line;
        std::string lines;
        std::string_view rest = shown[k]->description;
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view word = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            // Two spaces in a row give an empty word, which is dropped.
            if (word.empty()) {
                continue;
            }
            // The 1 is the space that would join the word to the line. A word longer than the room
            // still goes on a line of its own, because an empty line is never broken.
            if (!line.empty() && Utf16Length(line) + 1 + Utf16Length(word) > room) {
                // The next line starts under the description: two spaces, the head's width and two
                // more.
                lines += line + "\n" + std::string(width + 4, ' ');
                line.clear();
            }
            line += line.empty() ? "" : " ";
            line += word;
        }
        lines += line;
        text += "  " + pad(heads[k], width) + "  " + lines + "\n";
    }
    text += "\nАргументы:\n  " + pad("ФАЙЛ.pas", width) +
            "  Программа на Паскале, которую открыть в окне.\n";
    return text;
}

// What the options found say, read the way the window's toolkit reads a command line with one-
// dash words taken as long options: "--name value", "--name=value", "-name value", "--" before
// arguments only; a later value of an option wins.
struct Found {
    // This and values have one entry for each option of the table, whether it was given or not.
    std::vector<bool> set;
    std::vector<std::string> values; // the last value of each option
    // Names without their dashes, in the order they came.
    std::vector<std::string> unknown;
    std::vector<std::string> positional;
    std::string error; // the last mistake other than an unknown option
    // Set for an unknown option as well as for a mistake kept in error; the other fields may then
    // be incomplete, as reading can stop early.
    bool failed = false;

    bool IsSet(std::size_t option) const { return set[option]; }
};

Found Read(const std::vector<std::string>& arguments) {
    const std::vector<Option>& options = Options();
    Found found;
    found.set.assign(options.size(), false);
    found.values.assign(options.size(), std::string());
    bool onlyArguments = false;
    // Starts at 1 because the first word is the program's own name.
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        // A lone "-" and an empty word count as plain arguments, and so does everything after
        // "--", so a file named "-x.pas" can still be given.
        if (onlyArguments || argument.empty() || argument[0] != '-' || argument == "-") {
            found.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyArguments = true;
            continue;
        }
        const std::size_t from = argument.compare(0, 2, "--") == 0 ? 2 : 1;
        const std::size_t assign = argument.find('=');
        // For "--scale=1,5" from is 2 and assign is 7, so the name is the five characters "scale"
        // and the value starts at 8.
        const std::string name =
            argument.substr(from, assign == std::string::npos ? std::string::npos : assign - from);
        const std::optional<std::size_t> option = FindOption(name);
        if (!option) {
            found.unknown.push_back(name);
            found.failed = true;
            // Reading goes on after an unknown option, but the word after it is not taken as its
            // value, since nothing tells whether it has one.
            continue;
        }
        found.set[*option] = true;
        const bool withValue = !options[*option].valueName.empty();
        if (withValue && assign == std::string::npos) {
            // A value was due but the words have run out.
            if (k + 1 == arguments.size()) {
                found.error = argument;
                found.failed = true;
                break;
            }
            // Takes the next word whatever it looks like and steps over it: in "--run --check" the
            // file is named "--check".
            found.values[*option] = arguments[++k];
        } else if (withValue) {
            // May be empty, as in "--run="; ParseArguments has to deal with that.
            found.values[*option] = argument.substr(assign + 1);
        } else if (assign != std::string::npos) {
            found.error = argument.substr(0, assign);
            found.failed = true;
        }
    }
    return found;
}

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
// The answer does not depend on the locale.
bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A whole number from 0 to 4294967295, with spaces round it and a "+" allowed.
std::optional<std::uint32_t> ReadSeed(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars does not accept a leading "+", so it is removed here. A minus is left in place
    // and makes the reading fail, as the type is unsigned.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be used up: "12x" stops early and is refused, and 4294967296 is refused
    // as out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return n;
}

// The text without the spaces round it, Unicode's spaces too.
std::string_view Trimmed(std::string_view text) {
    // Gives the length in bytes of the one space at the chosen end, or 0 if there is none. The
    // loops below cut that many bytes until it answers 0: from a no-break space, "fit" and a tab
    // they cut two bytes in front and one behind.
    const auto spaceAt = [](std::string_view t, bool front) -> std::size_t {
        if (t.empty()) {
            return 0;
        }
        if (IsAsciiSpace(front ? t.front() : t.back())) {
            return 1;
        }
        for (std::string_view s :
             {"\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9",
              "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"}) {
            if (front ? t.substr(0, s.size()) == s
                      : (t.size() >= s.size() && t.substr(t.size() - s.size()) == s)) {
                return s.size();
            }
        }
        // U+2000 to U+200A.
        if (t.size() >= 3) {
            // These eleven spaces are E2 80 80 to E2 80 8A and differ just in the last byte. It is
            // compared as unsigned because a plain char may be negative there.
            const std::string_view s = front ? t.substr(0, 3) : t.substr(t.size() - 3);
            if (s[0] == '\xE2' && s[1] == '\x80' && static_cast<unsigned char>(s[2]) >= 0x80 &&
                static_cast<unsigned char>(s[2]) <= 0x8A) {
                return 3;
            }
        }
        return 0;
    };
    for (std::size_t n; (n = spaceAt(text, true)) > 0;) {
        text.remove_prefix(n);
    }
    for (std::size_t n; (n = spaceAt(text, false)) > 0;) {
        text.remove_suffix(n);
    }
    return text;
}

// A decimal number, "1.5", ".5", "2." or "1e0", with a sign allowed.
std::optional<double> ReadNumber(std::string_view text) {
    // The form is checked by hand before from_chars sees it, because from_chars would also take
    // words such as "inf" and "nan". The sign is handled apart: from_chars accepts "-" but not
    // "+".
    std::size_t k = 0;
    std::string plain;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        plain += text[k] == '-' ? "-" : "";
        ++k;
    }
    const auto digits = [&] {
        const std::size_t from = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
            ++k;
        }
        return k - from;
    };
    const std::size_t from = k;
    std::size_t count = digits();
    if (k < text.size() && text[k] == '.') {
        ++k;
        count += digits();
    }
    // At least one digit is needed before or after the point, so "." alone is refused while ".5"
    // and "2." pass.
    if (count == 0) {
        return std::nullopt;
    }
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
        ++k;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
            ++k;
        }
        // An "e" must be followed by digits: "1e" is no number here.
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    if (k != text.size()) {
        return std::nullopt;
    }
    plain += text.substr(from);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A well-formed number can still be too large for a double, such as "1e999"; that is refused
    // too.
    if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return value;
}

// Ignores the case of ASCII letters, so "FIT" and "Fit" match. The length is checked first, which
// makes the three index reads valid.
bool EqualsFit(std::string_view text) {
    if (text.size() != 3) {
        return false;
    }
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(text[0]) == 'f' && lower(text[1]) == 'i' && lower(text[2]) == 't';
}

} // namespace

Arguments ParseArguments(const std::vector<std::string>& arguments) {
    Arguments result;
    // Changes the shared result and returns a copy of it. Fields filled in before the failure stay
    // as they are, so a caller has to look at action first.
    const auto fail = [&](const std::string& message) {
        result.action = Arguments::Action::Fail;
        result.text = "rowswap: " + message + "\nПодробнее: rowswap --help\n";
        return result;
    };
    const Found found = Read(arguments);
    if (found.failed) {
        // An unknown option is reported ahead of other mistakes, and just the first one.
        if (!found.unknown.empty()) {
            const std::string name = Shown(found.unknown.front());
            // The dashes are chosen by the name's length, not by what was typed: "-foo" is quoted
            // as "--foo", and a single Cyrillic letter gets one dash although it is two bytes.
            return fail("неизвестный параметр «" +
                        std::string(Utf16Length(name) == 1 ? "-" : "--") + name + "»");
        }
        // The one other mistake: an option without its value, or a value after one that takes
        // none.
        return fail("после «" + Shown(found.error) + "» нужно значение");
    }
    // Help comes before version and before the checks on combinations, so "--help --run a.pas
    // --check b.pas" prints the help. A mistake found by Read still wins over it.
    if (found.IsSet(kHelp)) {
        result.action = Arguments::Action::Print;
        result.text = HelpText();
        return result;
    }
    if (found.IsSet(kVersion)) {
        result.action = Arguments::Action::Print;
        result.text = std::string("rowswap ") + kRowswapVersion + "\n";
        return result;
    }
    // The interpreter on the command line: one of --run, --check, --trace, --table.
    const std::size_t given = std::size_t(found.IsSet(kRun)) + found.IsSet(kCheck) +
                              found.IsSet(kTrace) + found.IsSet(kTable);
    const bool input = found.IsSet(kInput);
    const bool seed = found.IsSet(kSeed);
    if (given > 1) {
        return fail("можно указать только одно из --run, --check, --trace, --table");
    }
    if (given == 0 && (input || seed)) {
        return fail("--input и --seed действуют только вместе с --run, --trace или --table");
    }
    if (given == 1) {
        using Mode = pascal::ConsoleRequest::Mode;
        pascal::ConsoleRequest& c = result.console;
        // Exactly one of the four is set here, so if the first three are not, it must be kTable.
        // The index then serves for the mode, the file name and the option's name in the message.
        const OptionIndex m = found.IsSet(kRun)     ? kRun
                              : found.IsSet(kCheck) ? kCheck
                              : found.IsSet(kTrace) ? kTrace
                                                    : kTable;
        c.mode = m == kRun     ? Mode::Run
                 : m == kCheck ? Mode::Check
                 : m == kTrace ? Mode::Trace
                               : Mode::Table;
        c.file = found.values[m];
        // Catches "--run=" and an empty word given as the name. If both names are empty, the
        // message is about the program's file.
        if (c.file.empty() || (input && found.values[kInput].empty())) {
            return fail("после --" +
                        std::string(c.file.empty() ? Options()[m].names.front() : "input") +
                        " нужно имя файла, а оно пустое");
        }
        if (c.mode == Mode::Check && (input || seed)) {
            return fail("--check только проверяет программу: --input и --seed ему не нужны");
        }
        if (input) {
            c.input = found.values[kInput];
        }
        if (seed) {
            const std::optional<std::uint32_t> n = ReadSeed(found.values[kSeed]);
            if (!n) {
                return fail("начальное значение «" + Shown(found.values[kSeed]) +
                            "» не подходит: нужно целое число от 0 до 4294967295");
            }
            c.seed = *n;
        }
        // The program's file is the option's own value, so any plain argument is one too many: in
        // "--run a.pas b.pas" it is b.pas that is refused. Scale and style belong to the window
        // and are not looked at on this path.
        if (!found.positional.empty()) {
            return fail("лишний аргумент «" + Shown(found.positional.front()) + "»");
        }
        result.action = Arguments::Action::Interpret;
        return result;
    }
    // One program to open in the window.
    if (found.positional.size() > 1) {
        // The first plain argument is the file to open, so the second is the first one too many.
        return fail("лишний аргумент «" + Shown(found.positional[1]) + "»");
    }
    if (!found.positional.empty()) {
        result.openFile = found.positional.front();
    }
    if (found.IsSet(kScale)) {
        // Made UTF-8 before trimming, because Trimmed compares UTF-8 byte sequences and the value
        // is quoted in the message below.
        const std::string shown = Shown(found.values[kScale]);
        const std::string_view value = Trimmed(shown);
        if (EqualsFit(value)) {
            result.fitScale = true;
        } else {
            // A copy, so that the message can quote the value with the comma the user typed. "1,5"
            // becomes "1.5" before ReadNumber, which knows just the point.
            std::string point(value);
            for (char& c : point) {
                c = c == ',' ? '.' : c;
            }
            const std::optional<double> f = ReadNumber(Trimmed(point));
            // Both ends of the range are allowed. The upper one is a constant, while this message
            // and the help spell out 3, so a new limit has to be written in those texts too.
            if (!f || !(*f >= 1.0 && *f <= Arguments::kLargestScale)) {
                return fail("масштаб «" + std::string(value) +
                            "» не подходит: нужно число от 1 до 3, например 1,5, или fit");
            }
            result.scale = *f;
        }
    }
    // Records just that a style was named, not which one. On this path action is left as Arguments
    // sets it.
    result.styleGiven = found.IsSet(kStyle);
    return result;
}

} // namespace rowswap
