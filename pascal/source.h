#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace rowswap::pascal {

// The limits on a program file and on a file of input data.
inline constexpr std::size_t kMaxSourceBytes = 64 * 1024;
inline constexpr int kMaxSourceLines = 2000;
inline constexpr std::size_t kMaxInputBytes = 1024 * 1024;

// A program file's bytes turned into text: UTF-8 with or without a byte order mark, else
// Windows-1251 (files from Windows editors); CRLF and lone CR line ends become LF; tabs stay.
// A file in the DOS code page 866 (what Free Pascal's text IDE saves on a Russian Windows) is
// refused with a message saying how to save it.
struct SourceText {
    enum class Encoding { Utf8, Utf8WithBom, Windows1251 };

    bool ok = false;
    std::string text; // UTF-8 with LF line ends, no byte order mark (when ok)
    Encoding encoding = Encoding::Utf8;
    std::string error; // why the file was refused, in Russian (when not ok)
};

// Refuses, with a message that says why, a file with NUL bytes, one over kMaxSourceBytes or
// one over kMaxSourceLines lines.
SourceText DecodeSource(std::string_view bytes);

// A file of input data, by the same rules as a program file (the mark dropped, UTF-16 and UTF-32
// named, NUL bytes refused, Windows-1251 understood, every line end made LF), up to kMaxInputBytes.
SourceText DecodeInput(std::string_view bytes);

// «Файл слишком большой: 3 ГиБ, можно не больше 64 КиБ.» — without the size when it is not known
// (0: a pipe or a device, read only up to the limit).
std::string TooLargeSentence(std::uint64_t size, std::size_t limit);

// «900 Б», «70 КиБ», «3 ГиБ»: a size rounded up, as a person would read it.
std::string SizeInRussian(std::uint64_t bytes);

// A piece of text quoted in a message: «whole» when short, else «its first `keep` characters…»
// and how long it is, so that a 50,000-digit number does not make a 50 KB message.
std::string Quoted(std::string_view utf8, std::size_t keep = 40);

// One character for a message: itself when it can be seen, else its code and what it is
// («U+200B (пробел нулевой ширины)»), so that an invisible character is not quoted as «».
std::string ShownCharacter(char32_t c);

// The code point at the start of UTF-8 text and how many bytes it takes (1 for a stray byte).
std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view utf8);

// The task a program states in its leading comment, «Задание: ...», with its line breaks and
// runs of blanks made single spaces; empty when the first comment is not a task.
std::string TaskOf(std::string_view text);

// The number of characters (code points) in UTF-8 text.
std::size_t CountCharacters(std::string_view utf8);

// Inside a running program a char is one byte and Russian text is held in Windows-1251, one
// byte a letter, as Free Pascal has it on a Russian Windows, whatever the file's encoding. The
// program's literals and its input come in through ToLetters; everything shown to the user goes
// out through AppendLetters, which turns the bytes back into UTF-8.

// The character a byte stands for (0x98, which Windows-1251 leaves empty, as U+0098).
char32_t LetterCode(std::uint8_t byte);

// Appends the bytes as UTF-8 (every byte one character).
void AppendLetters(std::string& utf8, std::string_view bytes);
std::string LettersText(std::string_view bytes);

// UTF-8 text as bytes of Windows-1251. Stops at the first character Windows-1251 cannot hold:
// `ok` is false, `bytes` holds what came before it and `at` is its byte offset in the text.
struct Letters {
    bool ok = true;
    std::string bytes;
    std::size_t at = 0;
    char32_t bad = 0;
};
Letters ToLetters(std::string_view utf8);

// The Windows-1251 byte of a character, or -1 when Windows-1251 has none for it.
int LetterByte(char32_t c);

} // namespace rowswap::pascal
