// Turning the bytes of a program file into the text the compiler reads.
#include "source.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace rowswap::pascal {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Windows-1251 for 0x80..0xBF; 0xC0..0xFF are А..я in order. 0x98 has no character in this code
// page: it becomes U+FFFD rather than a refusal, because one stray byte, most likely in a comment
// or a string, should not cost the teacher the whole file, and a visible replacement character
// is easy to find and fix (the compiler points at it if it lands in code).
constexpr char16_t kWindows1251High[64] = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\uFFFD', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
};

// Every byte of the text model as UTF-8: Windows-1251, 0x98 (empty there) as U+0098.
struct Utf8Letter {
    char bytes[3];
    std::uint8_t size;
};

constexpr std::array<Utf8Letter, 256> MakeUtf8Letters() {
    std::array<Utf8Letter, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        char32_t c = b;
        if (b >= 0xC0) {
            c = 0x0410 + (b - 0xC0);
        } else if (b >= 0x80) {
            c = b == 0x98 ? 0x98 : kWindows1251High[b - 0x80];
        }
        Utf8Letter& u = table[b];
        if (c < 0x80) {
            u = {{static_cast<char>(c), 0, 0}, 1};
        } else if (c < 0x800) {
            u = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
        } else {
            u = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F))},
                 3};
        }
    }
    return table;
}

constexpr std::array<Utf8Letter, 256> kUtf8Letters = MakeUtf8Letters();

std::uint8_t Byte(std::string_view s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

bool InRange(std::string_view s, std::size_t i, std::uint8_t low, std::uint8_t high) {
    return i < s.size() && Byte(s, i) >= low && Byte(s, i) <= high;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::uint8_t b = Byte(s, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The allowed range of the second byte narrows for the leads that could otherwise
        // spell an overlong form, a surrogate or a code point past U+10FFFF.
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (!InRange(s, i + 1, low, high)) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (!InRange(s, i + k, 0x80, 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string FromWindows1251(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = Byte(bytes, i);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b < 0xC0) {
            AppendUtf8(out, kWindows1251High[b - 0x80]);
        } else {
            AppendUtf8(out, 0x0410 + (b - 0xC0));
        }
    }
    return out;
}

// CR and LF never occur inside a multi-byte UTF-8 sequence, so this works on either encoding.
std::string WithLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        }
    }
    return out;
}

// A last line without LF still counts; an empty text has no lines.
std::size_t CountLines(std::string_view text) {
    std::size_t lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    if (!text.empty() && text.back() != '\n') {
        ++lines;
    }
    return lines;
}

// The line (from 1) that byte `offset` is on, counting CRLF, CR and LF each as one line end.
std::size_t LineOfOffset(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')) {
            ++line;
        }
    }
    return line;
}

// "1 строка", "3 строки", "11 строк": the noun agrees with the number.
std::string Counted(std::size_t n, const char* one, const char* few, const char* many) {
    const std::size_t last = n % 10;
    const std::size_t lastTwo = n % 100;
    const char* noun = many;
    if (last == 1 && lastTwo != 11) {
        noun = one;
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        noun = few;
    }
    return std::to_string(n) + " " + noun;
}

SourceText Refusal(std::string message) {
    SourceText result;
    result.error = std::move(message);
    return result;
}

// The mark of a UTF-16 or UTF-32 text, or a text without one whose Latin letters each come with
// zero bytes: its name, else empty.
std::string WideEncoding(std::string_view bytes) {
    if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return "UTF-32";
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return "UTF-16";
    }
    // Without a mark: most pairs of the first bytes hold one zero on the same side.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 256) / 4 * 4;
    std::size_t zeroPairs[2] = {0, 0}, zeroQuads = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        if ((bytes[i] == 0) != (bytes[i + 1] == 0)) {
            ++zeroPairs[bytes[i] == 0 ? 0 : 1];
        }
    }
    for (std::size_t i = 0; i < n; i += 4) {
        const int zeros =
            (bytes[i] == 0) + (bytes[i + 1] == 0) + (bytes[i + 2] == 0) + (bytes[i + 3] == 0);
        zeroQuads += zeros == 3 ? 1 : 0;
    }
    if (n >= 8 && zeroQuads * 4 >= n / 4 * 3) {
        return "UTF-32";
    }
    if (n >= 4 && std::max(zeroPairs[0], zeroPairs[1]) * 4 >= n / 2 * 3) {
        return "UTF-16";
    }
    return {};
}

// Russian text in the DOS code page 866: most of its letters (А..Я and а..п, among them о, е, а,
// и, н) are 0x80..0xAF, which in Windows-1251 are signs (quotes, dashes, Ё); Windows-1251's
// А..Я and р..я (0xC0..0xDF, 0xF0..0xFF: р, с, т, у, ы, я…) are lines of boxes and a few signs in
// 866, as are 0xB0..0xBF (», ё, № in Windows-1251).
bool LooksLikeDos(std::string_view bytes) {
    std::size_t dos = 0, windows = 0;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        dos += b >= 0x80 && b <= 0xAF ? 1 : 0;
        windows += (b >= 0xB0 && b <= 0xDF) || b >= 0xF0 ? 1 : 0;
    }
    return dos >= 4 && dos > 3 * windows;
}

// The rules every file from outside is read by: a wide encoding named, NUL bytes refused, a
// byte order mark dropped, UTF-8 if valid else Windows-1251, every line end LF.
SourceText DecodeText(std::string_view bytes) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        // Notepad's "Unicode" is UTF-16: every Latin letter comes with a zero byte.
        if (const std::string wide = WideEncoding(bytes); !wide.empty()) {
            return Refusal("Файл сохранён в кодировке " + wide +
                           ": сохраните его в UTF-8 или Windows-1251.");
        }
        return Refusal("Файл похож на двоичный, а не на текст: в строке " +
                       std::to_string(LineOfOffset(bytes, nul)) + " нулевой байт.");
    }
    if (const std::string wide = WideEncoding(bytes); !wide.empty()) {
        // A UTF-16 mark before text without zero bytes (Cyrillic only, say).
        return Refusal("Файл сохранён в кодировке " + wide +
                       ": сохраните его в UTF-8 или Windows-1251.");
    }

    SourceText result;
    const bool bom = bytes.starts_with(kUtf8Bom);
    const std::string_view body = bom ? bytes.substr(kUtf8Bom.size()) : bytes;
    if (IsValidUtf8(body)) {
        result.encoding = bom ? SourceText::Encoding::Utf8WithBom : SourceText::Encoding::Utf8;
        result.text = WithLfLineEnds(body);
    } else if (LooksLikeDos(body)) {
        return Refusal(
            "Файл сохранён в кодировке DOS (866) — так сохраняет файлы текстовая среда Free "
            "Pascal, и русские буквы в нём прочитались бы неверно. Сохраните его в UTF-8 или "
            "Windows-1251: например, откройте в Notepad++, выберите «Кодировки» → «Кириллица» → "
            "«OEM 866», затем «Кодировки» → «Преобразовать в UTF-8» и сохраните.");
    } else {
        // A mark followed by bytes that are not UTF-8 is still a mark an editor wrote, never
        // "п»ї" at the start of a text, so it is dropped here too.
        result.encoding = SourceText::Encoding::Windows1251;
        result.text = WithLfLineEnds(FromWindows1251(body));
    }
    result.ok = true;
    return result;
}

} // namespace

SourceText DecodeSource(std::string_view bytes) {
    if (bytes.size() > kMaxSourceBytes) {
        return Refusal(TooLargeSentence(bytes.size(), kMaxSourceBytes));
    }
    SourceText result = DecodeText(bytes);
    if (!result.ok) {
        return result;
    }
    const std::size_t lines = CountLines(result.text);
    if (lines > static_cast<std::size_t>(kMaxSourceLines)) {
        return Refusal("Файл слишком длинный: " + Counted(lines, "строка", "строки", "строк") +
                       ", можно не больше " + std::to_string(kMaxSourceLines) + ".");
    }
    return result;
}

SourceText DecodeInput(std::string_view bytes) {
    if (bytes.size() > kMaxInputBytes) {
        return Refusal(TooLargeSentence(bytes.size(), kMaxInputBytes));
    }
    return DecodeText(bytes);
}

std::string TooLargeSentence(std::uint64_t size, std::size_t limit) {
    return "Файл слишком большой: " + (size > 0 ? SizeInRussian(size) + ", " : std::string()) +
           "можно не больше " + SizeInRussian(limit) + ".";
}

std::string SizeInRussian(std::uint64_t bytes) {
    constexpr std::uint64_t kKib = 1024;
    if (bytes < kKib) {
        return std::to_string(bytes) + " Б";
    }
    const char* const units[] = {"КиБ", "МиБ", "ГиБ", "ТиБ"};
    std::uint64_t unit = kKib;
    int k = 0;
    while (k < 3 && bytes >= unit * kKib) {
        unit *= kKib;
        ++k;
    }
    // Rounded up, so a file just over a limit never reads as the limit itself.
    return std::to_string((bytes + unit - 1) / unit) + " " + units[k];
}

std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view s) {
    if (s.empty()) {
        return {0, 0};
    }
    const std::uint8_t b = Byte(s, 0);
    std::size_t n = 1;
    char32_t c = b;
    if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
    } else {
        return {b, 1};
    }
    if (s.size() < n) {
        return {b, 1};
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((Byte(s, k) & 0xC0) != 0x80) {
            return {b, 1};
        }
        c = (c << 6) | (Byte(s, k) & 0x3F);
    }
    return {c, n};
}

std::string ShownCharacter(char32_t c) {
    struct Named {
        char32_t first, last;
        const char* what;
    };
    static const Named kInvisible[] = {
        {0x00A0, 0x00A0, "неразрывный пробел"},       {0x00AD, 0x00AD, "мягкий перенос"},
        {0x034F, 0x034F, "невидимый символ"},         {0x061C, 0x061C, "знак направления текста"},
        {0x115F, 0x1160, "невидимый символ"},         {0x180E, 0x180E, "невидимый символ"},
        {0x2000, 0x200A, "пробел особой ширины"},     {0x200B, 0x200B, "пробел нулевой ширины"},
        {0x200C, 0x200D, "невидимый соединитель"},    {0x200E, 0x200F, "знак направления текста"},
        {0x2028, 0x2029, "разделитель строк"},        {0x202A, 0x202E, "знак направления текста"},
        {0x202F, 0x202F, "узкий неразрывный пробел"}, {0x205F, 0x205F, "пробел особой ширины"},
        {0x2060, 0x2064, "невидимый символ"},         {0x2066, 0x2069, "знак направления текста"},
        {0x206A, 0x206F, "невидимый символ"},         {0x3000, 0x3000, "широкий пробел"},
        {0x3164, 0x3164, "невидимый символ"},         {0xFE00, 0xFE0F, "невидимый символ"},
        {0xFEFF, 0xFEFF, "метка порядка байтов"},     {0xFFA0, 0xFFA0, "невидимый символ"},
        {0xFFF9, 0xFFFB, "невидимый символ"},         {0x1D173, 0x1D17A, "невидимый символ"},
        {0xE0000, 0xE007F, "невидимый символ"},
    };
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
        return std::string(code) + " (управляющий символ)";
    }
    // Combining marks sit on the character before them: alone they show nothing.
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
        (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F)) {
        return std::string(code) + " (надстрочный знак)";
    }
    for (const Named& n : kInvisible) {
        if (c >= n.first && c <= n.last) {
            return std::string(code) + " (" + n.what + ")";
        }
    }
    std::string shown;
    AppendUtf8(shown, c);
    return "«" + shown + "»";
}

std::string Quoted(std::string_view utf8, std::size_t keep) {
    const std::size_t total = CountCharacters(utf8);
    if (total <= keep + keep / 2) {
        return "«" + std::string(utf8) + "»";
    }
    std::size_t at = 0;
    for (std::size_t k = 0; k < keep && at < utf8.size(); ++k) {
        at += FirstCodePoint(utf8.substr(at)).second;
    }
    return "«" + std::string(utf8.substr(0, at)) + "…» (" +
           Counted(total, "символ", "символа", "символов") + ")";
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        // Every code point has exactly one byte that is not a continuation byte.
        count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

char32_t LetterCode(std::uint8_t byte) {
    return FirstCodePoint(std::string_view(kUtf8Letters[byte].bytes, kUtf8Letters[byte].size))
        .first;
}

void AppendLetters(std::string& utf8, std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::size_t j = i;
        while (j < n && Byte(bytes, j) < 0x80) {
            ++j;
        }
        utf8.append(bytes.data() + i, j - i);
        for (; j < n && Byte(bytes, j) >= 0x80; ++j) {
            const Utf8Letter& u = kUtf8Letters[Byte(bytes, j)];
            utf8.append(u.bytes, u.size);
        }
        i = j;
    }
}

std::string LettersText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendLetters(out, bytes);
    return out;
}

int LetterByte(char32_t c) {
    if (c < 0x80) {
        return static_cast<int>(c);
    }
    if (c >= 0x0410 && c <= 0x044F) {
        return static_cast<int>(0xC0 + (c - 0x0410));
    }
    if (c == 0x98) {
        return 0x98;
    }
    for (int k = 0; k < 64; ++k) {
        if (kWindows1251High[k] == c && c != 0xFFFD) {
            return 0x80 + k;
        }
    }
    return -1;
}

Letters ToLetters(std::string_view utf8) {
    Letters out;
    out.bytes.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (Byte(utf8, at) < 0x80) {
            out.bytes += utf8[at++];
            continue;
        }
        const auto [c, length] = FirstCodePoint(utf8.substr(at));
        const int b = length > 1 ? LetterByte(c) : -1;
        if (b < 0) {
            out.ok = false;
            out.at = at;
            out.bad = c;
            return out;
        }
        out.bytes += static_cast<char>(b);
        at += length;
    }
    return out;
}

std::string TaskOf(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t\n");
    if (at == std::string_view::npos) {
        return {};
    }
    std::string body;
    if (text.substr(at, 1) == "{") {
        const std::size_t end = text.find('}', at);
        body = std::string(text.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
    } else if (text.substr(at, 2) == "(*") {
        const std::size_t end = text.find("*)", at);
        body = std::string(text.substr(at + 2, end == std::string_view::npos ? end : end - at - 2));
    } else {
        // Consecutive // lines make one comment.
        while (text.substr(at, 2) == "//") {
            const std::size_t end = text.find('\n', at);
            body += std::string(
                text.substr(at + 2, end == std::string_view::npos ? end : end - at - 2));
            body += ' ';
            if (end == std::string_view::npos) {
                break;
            }
            at = text.find_first_not_of(" \t", end + 1);
            if (at == std::string_view::npos) {
                break;
            }
        }
    }
    std::string task;
    for (const char c : body) {
        const bool blank = c == ' ' || c == '\t' || c == '\n';
        if (!blank) {
            task += c;
        } else if (!task.empty() && task.back() != ' ') {
            task += ' ';
        }
    }
    while (!task.empty() && task.back() == ' ') {
        task.pop_back();
    }
    const std::string_view prefix = "Задание:";
    return task.rfind(prefix, 0) == 0 ? task : std::string();
}

} // namespace rowswap::pascal
