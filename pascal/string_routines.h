#pragma once

#include "ast.h"
#include "program.h"
#include "trace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The string routines of the subset, on bytes as Free Pascal's shortstrings work: a string holds
// at most 255 bytes (or its string[N] length), and a byte is a letter: Russian text is held in
// Windows-1251 inside the program, whatever the file's encoding (see source.h).
namespace rowswap::pascal {

inline constexpr std::size_t kMaxStringBytes = 255;

// The text cut to a variable's length (a string[N] keeps its first N letters, as Free Pascal).
std::string Fit(std::string text, std::size_t maxLength = kMaxStringBytes);

// copy(s, index, count), pos(sub, s), delete(s, index, count), insert(source, s, index), each
// with Free Pascal's treatment of indices outside the string.
std::string CopyOf(std::string_view s, std::int64_t index, std::int64_t count);
std::int64_t PosOf(std::string_view sub, std::string_view s);
std::string Deleted(std::string_view s, std::int64_t index, std::int64_t count);
std::string Inserted(std::string_view source, std::string_view s, std::int64_t index);
std::string UpperCase(std::string_view s); // Latin letters only, as upcase
std::string LowerCase(std::string_view s);
char UpperChar(char c);
char LowerChar(char c);

// val(s, x, code) as Free Pascal's run-time library reads the text. `code` is 0 or the position
// of the first wrong character (1 for an empty string, one past the end when digits are missing).
// An integer is read as the library reads it into the target's kind: into an unsigned one
// (byte, word, a subrange from 0 up) no sign is taken and the number may take 64 bits; into a
// signed one of `signedBytes` bytes (1, 2 or 4), a hex, binary or octal number without a sign
// is taken as that many bytes' bits ($FF into a shortint is -1). The result is still to be
// checked against the target's range (or cut to its bits under {$R-}), as Free Pascal does
// after the call. A real's text past what a double holds sets `overflow`; `special` marks
// Inf or NaN, which Free Pascal reads and a real here does not hold.
struct ValResult {
    Value value;             // a real's value
    std::uint64_t bits = 0;  // an integer's 64 bits
    bool isUnsigned = false; // bits are an unsigned number (else a signed one)
    std::int64_t code = 0;
    bool overflow = false;
    bool special = false;
};
ValResult ValOf(std::string_view s, ValueType type, int signedBytes = 4, bool isUnsigned = false);

// ord, chr, succ, pred, upcase and lowercase of a char or an integer (throws OperationError).
Value ApplyCharBuiltin(Builtin f, ValueType t, Value a);

// Whether a char is shown by its code: a control character, an invisible one (the no-break
// space, the soft hyphen) or 0x98, which Windows-1251 leaves empty.
bool ShownAsCode(std::uint8_t code);
// A char for the user, in UTF-8: 'a', 'я', or its code when it cannot be seen: #13.
std::string CharText(std::uint8_t code);
// A string for the user, in apostrophes: 'abc' (an apostrophe inside doubled, as Pascal writes
// it; control characters as codes: 'ab'#13#10).
std::string StringText(std::string_view s);

} // namespace rowswap::pascal
