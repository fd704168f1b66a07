/*
 * Checks how raw file bytes become program text: which encoding is picked, how line ends are
 * unified, which files are refused and with what message. Most of the work is table-driven: rows
 * of Accepted or Refused go through DecodeSource in a loop, and SCOPED_TRACE puts the row's label
 * into a failure. Further tests cover the byte-to-character model, character counting and the task
 * taken from a program's first comment. The tests share no state and may run in any order.
 * Expected Cyrillic is written as plain literals compared byte for byte with UTF-8 results, so
 * these sources must stay saved in UTF-8.
 */
#include "source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rowswap::pascal;
using namespace std::string_literals;
using Encoding = SourceText::Encoding;

namespace {

// Gives a failed comparison a readable word instead of an enum number; a value outside the enum
// prints as "?".
const char* Name(Encoding e) {
    switch (e) {
    case Encoding::Utf8:
        return "Utf8";
    case Encoding::Utf8WithBom:
        return "Utf8WithBom";
    case Encoding::Windows1251:
        return "Windows1251";
    }
    return "?";
}

// Builds inputs of an exact line count: Repeat("\n", 2000) + "end." is 2001 lines, as the unended
// last line counts too. Zero times gives an empty string.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Every byte from `first` to `last`.
std::string Bytes(int first, int last) {
    std::string out;
    // The counter is an int because `last` may be 0xFF: a one-byte counter would wrap before
    // passing it and the loop would not end. Bytes(0xC0, 0xFF) gives 64 bytes.
    for (int b = first; b <= last; ++b) {
        out += static_cast<char>(b);
    }
    return out;
}

// One file that must be read: `bytes` as they lie on disk, `text` as UTF-8 with LF line ends and
// no byte order mark.
struct Accepted {
    const char* what;
    std::string bytes;
    std::string text;
    Encoding encoding;
};

TEST(DecodeSource, AcceptsTextFilesInEitherEncodingAndAnyLineEnds) {
    // A \x escape swallows every hex digit after it, so a row whose text goes on with 0-9 or a-f
    // right after an escape needs the literal split in two. The choice of encoding is for the
    // whole file: twelve good UTF-8 bytes of "Привет" followed by 0xFF are reread as thirteen 1251
    // characters.
    const std::vector<Accepted> cases = {
        {"empty file", "", "", Encoding::Utf8},
        {"ASCII with tabs, no final LF", "begin\n\twriteln(1)\nend.", "begin\n\twriteln(1)\nend.",
         Encoding::Utf8},
        {"UTF-8 Cyrillic", "writeln('Привет');\n", "writeln('Привет');\n", Encoding::Utf8},
        {"mark only", "\xEF\xBB\xBF", "", Encoding::Utf8WithBom},
        {"mark and CRLF", "\xEF\xBB\xBFprogram p;\r\nbegin\r\nend.\r\n",
         "program p;\nbegin\nend.\n", Encoding::Utf8WithBom},
        {"mark and Cyrillic", "\xEF\xBB\xBF{ ёлка }", "{ ёлка }", Encoding::Utf8WithBom},
        {"a mark later on is text, not a mark", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF", Encoding::Utf8},
        {"mixed CRLF, CR and LF", "a\r\nb\rc\nd\r", "a\nb\nc\nd\n", Encoding::Utf8},
        {"CR CR LF is two line ends", "a\r\r\nb", "a\n\nb", Encoding::Utf8},
        {"LF CR is two line ends", "a\n\rb", "a\n\nb", Encoding::Utf8},
        {"blank CRLF lines", "\r\n\r\n", "\n\n", Encoding::Utf8},

        // Strict UTF-8 at the edges of each range still counts as UTF-8.
        {"U+0080", "\xC2\x80", "\xC2\x80", Encoding::Utf8},
        {"U+0800", "\xE0\xA0\x80", "\xE0\xA0\x80", Encoding::Utf8},
        {"U+D7FF", "\xED\x9F\xBF", "\xED\x9F\xBF", Encoding::Utf8},
        {"U+E000", "\xEE\x80\x80", "\xEE\x80\x80", Encoding::Utf8},
        {"U+FFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBF", Encoding::Utf8},
        {"U+10000", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80", Encoding::Utf8},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", Encoding::Utf8},
        {"emoji in a comment", "{ 😀 }", "{ 😀 }", Encoding::Utf8},

        // Windows-1251.
        {"a Cyrillic line in 1251 with CRLF",
         "writeln('\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!');\r\n", "writeln('Привет, мир!');\n",
         Encoding::Windows1251},
        {"the letters 0xC0..0xFF", Bytes(0xC0, 0xFF),
         "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя", Encoding::Windows1251},
        {"the table 0x80..0xBF, 0x98 as U+FFFD", Bytes(0x80, 0xBF),
         "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\uFFFD™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї",
         Encoding::Windows1251},
        {"lone CR in 1251", "\xC0\r\xC1", "А\nБ", Encoding::Windows1251},
        {"1251 signs are not DOS letters",
         "writeln('\xAB\xA8\xEB\xEA\xE0\xBB \x97 \x93\xB8\xE6\x94\x85');",
         "writeln('«Ёлка» — “ёж”…');", Encoding::Windows1251},

        // Anything short of strict UTF-8 makes the whole file 1251.
        {"overlong two bytes", "\xC0\xAF", "АЇ", Encoding::Windows1251},
        {"overlong C1", "\xC1\xBF", "Бї", Encoding::Windows1251},
        {"overlong three bytes", "\xE0\x80\xAF", "аЂЇ", Encoding::Windows1251},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", "рЏїї", Encoding::Windows1251},
        {"surrogate", "\xED\xA0\x80", "н\u00A0Ђ", Encoding::Windows1251},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "фђЂЂ", Encoding::Windows1251},
        {"lead F5", "\xF5\x80\x80\x80", "хЂЂЂ", Encoding::Windows1251},
        {"lone continuation", "a\x80", "aЂ", Encoding::Windows1251},
        {"truncated at the end", "end.\xD0", "end.Р", Encoding::Windows1251},
        {"truncated before ASCII", "\xE2\x82x", "в‚x", Encoding::Windows1251},
        {"valid UTF-8 spoilt by one byte", "Привет\xFF", "РџСЂРёРІРµС‚я", Encoding::Windows1251},
        {"mark then 1251 drops the mark", "\xEF\xBB\xBF\xEC\xE8\xF0\r\n", "мир\n",
         Encoding::Windows1251},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceText s = DecodeSource(c.bytes);
        // Stops the whole test at the first refused row, so the rows after it are not tried until
        // that one passes.
        ASSERT_TRUE(s.ok) << s.error;
        EXPECT_EQ(s.text, c.text);
        EXPECT_STREQ(Name(s.encoding), Name(c.encoding));
        EXPECT_EQ(s.error, "");
    }
}

// One file that must be refused. Each string in `mentions` has to occur somewhere in the error, so
// the rest of the wording is free to change.
struct Refused {
    const char* what;
    std::string bytes;
    std::vector<std::string> mentions;
};

TEST(DecodeSource, RefusesBinaryOversizedAndOverlongFiles) {
    const std::vector<Refused> cases = {
        {"NUL first", "\0program p;"s, {"двоичный", "строке 1 "}},
        {"NUL after CRLF, CR and LF", "a\r\nb\rc\nd\0"s, {"двоичный", "строке 4 "}},
        {"NUL in 1251 text", "\xEC\xE8\xF0\n\0"s, {"строке 2 "}},
        {"NUL right after a CR", "a\r\0"s, {"строке 2 "}},
        {"UTF-16 LE from Notepad", "\xFF\xFEp\0r\0o\0"s, {"UTF-16", "UTF-8", "Windows-1251"}},
        {"UTF-16 BE", "\xFE\xFF\0p\0r"s, {"UTF-16"}},
        // Привет, мир! Ёлка. in the DOS code page 866 (the Free Pascal IDE's).
        {"DOS 866",
         "writeln('\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0! \xF0\xAB\xAA\xA0.');"s,
         {"DOS (866)", "UTF-8 или Windows-1251"}},
        {"one byte over", std::string(kMaxSourceBytes + 1, ' '), {"65 КиБ", "64 КиБ"}},
        {"one line over", Repeat("x\n", 2001), {"2001 строка,", "не больше 2000."}},
        {"a last line without LF counts", Repeat("\n", 2000) + "end.", {"2001 строка,"}},
        {"lone CRs count", Repeat("\r", 2001), {"2001 строка,"}},
        {"1251 lines count", Repeat("\xE0\r\n", 2001), {"2001 строка,"}},
        {"2002", Repeat("\n", 2002), {"2002 строки,"}},
        {"2004", Repeat("\n", 2004), {"2004 строки,"}},
        {"2005", Repeat("\n", 2005), {"2005 строк,"}},
        {"2011", Repeat("\n", 2011), {"2011 строк,"}},
        {"2012", Repeat("\n", 2012), {"2012 строк,"}},
        {"2021", Repeat("\n", 2021), {"2021 строка,"}},
        {"2022", Repeat("\n", 2022), {"2022 строки,"}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceText s = DecodeSource(c.bytes);
        EXPECT_FALSE(s.ok);
        // A refused file hands over no partial text.
        EXPECT_EQ(s.text, "");
        for (const std::string& m : c.mentions) {
            EXPECT_NE(s.error.find(m), std::string::npos) << s.error << "\nlacks: " << m;
        }
    }
}

TEST(DecodeSource, RefusalMessagesAreOneShortSentence) {
    // Whole sentences are pinned here, where the table above looks only for fragments.
    EXPECT_EQ(DecodeSource(std::string(70 * 1024, 'x')).error,
              "Файл слишком большой: 70 КиБ, можно не больше 64 КиБ.");
    EXPECT_EQ(DecodeSource(Repeat("\n", 2500)).error,
              "Файл слишком длинный: 2500 строк, можно не больше 2000.");
    EXPECT_EQ(DecodeSource("begin\n\0\n"s).error,
              "Файл похож на двоичный, а не на текст: в строке 2 нулевой байт.");
}

TEST(DecodeSource, LimitsAreInclusive) {
    // The byte limit is on the file, not on the UTF-8 text, which for 1251 is twice as long.
    const SourceText big1251 = DecodeSource(std::string(kMaxSourceBytes, '\xE0'));
    ASSERT_TRUE(big1251.ok) << big1251.error;
    // 0xE0 opens a three-byte UTF-8 sequence, and another 0xE0 cannot continue it, so the run
    // falls back to 1251, where each byte is the two-byte letter "а".
    EXPECT_EQ(big1251.encoding, Encoding::Windows1251);
    EXPECT_EQ(big1251.text.size(), 2 * kMaxSourceBytes);

    // The mark counts towards the byte limit.
    std::string marked = "\xEF\xBB\xBF" + std::string(kMaxSourceBytes - 3, ' ');
    EXPECT_TRUE(DecodeSource(marked).ok);
    // The mark's 3 bytes and the spaces filled the limit exactly; this space is the first byte
    // over.
    marked += ' ';
    EXPECT_FALSE(DecodeSource(marked).ok);

    // Four ways to reach exactly 2000 lines. The CRLF one holds 4000 line-end characters, so it
    // fails if a pair is counted twice.
    for (const std::string& lines : {Repeat("x\n", 2000), Repeat("\n", 1999) + "end.",
                                     Repeat("\r\n", 2000), Repeat("\r", 2000)}) {
        const SourceText s = DecodeSource(lines);
        EXPECT_TRUE(s.ok) << s.error;
    }

    // Too big wins over binary: nothing is scanned past the size.
    std::string bigBinary(kMaxSourceBytes + 1, '\0');
    EXPECT_NE(DecodeSource(bigBinary).error.find("КиБ"), std::string::npos);
}

// The letters model: each of the 256 bytes is one character in UTF-8 and comes back as itself;
// a character Windows-1251 has not stops the conversion where it stands.
TEST(Letters, EveryByteIsOneCharacterThereAndBack) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        // The count-and-character constructor keeps byte 0, which a C string would drop.
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = LettersText(byte);
        EXPECT_EQ(CountCharacters(utf8), 1u);
        EXPECT_EQ(FirstCodePoint(utf8).first, LetterCode(static_cast<std::uint8_t>(b)));
        const Letters back = ToLetters(utf8);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.bytes, byte);
    }
    // Byte 0x98 becomes U+0098 here, while DecodeSource makes it U+FFFD; having its own character
    // is what lets it come back as itself.
    EXPECT_EQ(LettersText("\xCC\xE0\xEC\xE0 \xA8\xB8 \x97 \x98"), "Мама Ёё — \u0098");
    const Letters cut = ToLetters("Ёж ä ж");
    EXPECT_FALSE(cut.ok);
    EXPECT_EQ(cut.bytes, "\xA8\xE6 ");
    // `at` is an offset in UTF-8 bytes, not characters: "Ёж " is 2 + 2 + 1 = 5, though only three
    // bytes were converted. The final "ж" is not reached.
    EXPECT_EQ(cut.at, std::string("Ёж ").size());
    EXPECT_EQ(cut.bad, U'ä');
}

TEST(CountCharacters, CountsCodePointsNotBytes) {
    EXPECT_EQ(CountCharacters(""), 0u);
    EXPECT_EQ(CountCharacters("x := 1;\n"), 8u);
    EXPECT_EQ(CountCharacters("Привет"), 6u);
    EXPECT_EQ(CountCharacters("a€b"), 3u);
    EXPECT_EQ(CountCharacters("😀\t😀"), 3u);
    // The 1251 bytes decode to "При" and U+FFFD: nine UTF-8 bytes, four characters.
    EXPECT_EQ(CountCharacters(DecodeSource("\xCF\xF0\xE8\x98").text), 4u);
}

} // namespace

TEST(TaskOf, TheLeadingCommentWhenItStatesTheTask) {
    using rowswap::pascal::TaskOf;
    // The line break and the indent after it shrink to one space, and the space before the closing
    // brace is dropped.
    EXPECT_EQ(TaskOf("{ Задание: найти\n  максимум. }\nbegin end."), "Задание: найти максимум.");
    EXPECT_EQ(TaskOf("\n(* Задание: сумма *) { другое }"), "Задание: сумма");
    // Consecutive // lines are joined as one comment, whereas the second comment in the case above
    // is left out.
    EXPECT_EQ(TaskOf("// Задание: первая строка\n// и вторая\nvar x: integer;"),
              "Задание: первая строка и вторая");
    // Code before the comment means no task, even when the comment has the right opening word.
    EXPECT_EQ(TaskOf("program a; { Задание: поздно }"), "");
    EXPECT_EQ(TaskOf("{ просто комментарий }"), "");
    // An unclosed comment is taken up to the end of the text.
    EXPECT_EQ(TaskOf("{ Задание: не закрыт"), "Задание: не закрыт");
    EXPECT_EQ(TaskOf(""), "");
}
