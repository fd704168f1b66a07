// Turning the bytes of a program file into the text the compiler reads.
#include "source.h"

#include <cstdint>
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
    } else {
        // Every Windows-1251 character lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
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
std::string LinesInRussian(std::size_t n) {
    const std::size_t last = n % 10;
    const std::size_t lastTwo = n % 100;
    const char* noun = "строк";
    if (last == 1 && lastTwo != 11) {
        noun = "строка";
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        noun = "строки";
    }
    return std::to_string(n) + " " + noun;
}

SourceText Refusal(std::string message) {
    SourceText result;
    result.error = std::move(message);
    return result;
}

} // namespace

SourceText DecodeSource(std::string_view bytes) {
    if (bytes.size() > kMaxSourceBytes) {
        // Rounded up, so a file just over the limit never reads as "64 KiB" too.
        const std::size_t kib = (bytes.size() + 1023) / 1024;
        return Refusal("Файл слишком большой: " + std::to_string(kib) + " КиБ, можно не больше " +
                       std::to_string(kMaxSourceBytes / 1024) + " КиБ.");
    }

    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        // Notepad's "Unicode" is UTF-16: every Latin letter comes with a zero byte.
        if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
            return Refusal("Файл сохранён в кодировке UTF-16: сохраните его в UTF-8 или "
                           "Windows-1251.");
        }
        return Refusal("Файл похож на двоичный, а не на текст программы: в строке " +
                       std::to_string(LineOfOffset(bytes, nul)) + " нулевой байт.");
    }

    SourceText result;
    const bool bom = bytes.starts_with(kUtf8Bom);
    const std::string_view body = bom ? bytes.substr(kUtf8Bom.size()) : bytes;
    if (IsValidUtf8(body)) {
        result.encoding = bom ? SourceText::Encoding::Utf8WithBom : SourceText::Encoding::Utf8;
        result.text = WithLfLineEnds(body);
    } else {
        // A mark followed by bytes that are not UTF-8 is still a mark an editor wrote, never
        // "п»ї" at the start of a program, so it is dropped here too.
        result.encoding = SourceText::Encoding::Windows1251;
        result.text = WithLfLineEnds(FromWindows1251(body));
    }

    const std::size_t lines = CountLines(result.text);
    if (lines > static_cast<std::size_t>(kMaxSourceLines)) {
        return Refusal("Файл слишком длинный: " + LinesInRussian(lines) + ", можно не больше " +
                       std::to_string(kMaxSourceLines) + ".");
    }

    result.ok = true;
    return result;
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    for (char c : utf8) {
        // Every code point has exactly one byte that is not a continuation byte.
        count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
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
