#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rowswap::pascal {

// The limits on a program file.
inline constexpr std::size_t kMaxSourceBytes = 64 * 1024;
inline constexpr int kMaxSourceLines = 2000;

// A program file's bytes turned into text: UTF-8 with or without a byte order mark, else
// Windows-1251 (files from Windows editors); CRLF and lone CR line ends become LF; tabs stay.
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

// The task a program states in its leading comment, «Задание: ...», with its line breaks and
// runs of blanks made single spaces; empty when the first comment is not a task.
std::string TaskOf(std::string_view text);

// The number of characters (code points) in UTF-8 text.
std::size_t CountCharacters(std::string_view utf8);

} // namespace rowswap::pascal
