#pragma once

#include "diagnostic.h"
#include "lexer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The second dialect a program may be written in: PascalABC.NET's school syntax. A program in it
// is turned, token by token, into the Free Pascal subset the parser knows (block variables
// declared with the routine's, print into write, ReadInteger into read …), keeping every token's
// place in the text, so messages, steps and the memory view point at what the pupil wrote.
namespace rowswap::pascal {

enum class Dialect : std::uint8_t { FreePascal, Abc };
// What the user chose: the dialect the program's own marks tell (Auto), or one of them.
enum class DialectChoice : std::uint8_t { Auto, FreePascal, Abc };

// «Free Pascal», «PascalABC.NET».
const char* DialectName(Dialect d);

// Whether the text starts with PascalABC.NET's short program mark «##» (after blanks and
// comments); if so it is blanked out in `text`, which keeps every other position.
bool TakeShortProgramMark(std::string& text);

// Whether the tokens carry a mark only PascalABC.NET's programs carry: `uses School`, a `var`
// among statements, `for var`, `var x := …`, print/println or ReadInteger and its kin (unless
// the program declares a routine of that name).
bool LooksLikeAbc(const std::vector<Token>& tokens);

// Turns a PascalABC.NET program into the subset's tokens; `shortProgram` wraps statements
// written after «##» into a main program. A construct of the dialect outside its school core is
// refused with a message naming it.
bool TranslateAbc(std::vector<Token>& tokens, bool shortProgram, Diagnostic& error);

// What write prints in PascalABC.NET for a real: .NET's shortest general form of 15 digits
// («3.14», «2», «1E+20», «0.333333333333333»), padded to the width; with decimals the fixed
// form, as Free Pascal's. And a boolean: «True», «False».
std::string FormatAbcReal(double value, std::optional<int> width, std::optional<int> decimals);
std::string FormatAbcBoolean(bool value, std::optional<int> width);

} // namespace rowswap::pascal
