#pragma once

#include "ast.h"
#include "diagnostic.h"
#include "lexer.h"

#include <memory>
#include <string>
#include <vector>

namespace rowswap::pascal {

struct ParseResult {
    bool ok = false;
    std::unique_ptr<ProgramTree> tree;
    std::string name; // after `program`
    Diagnostic error;
};

// Builds the syntax tree from the tokens, stopping at the first error. Names are not resolved
// here (that is the checker's job); words outside the subset are refused with their name.
ParseResult Parse(const std::vector<Token>& tokens);

// What a word outside the subset is called in a message: «процедуры (procedure)».
std::string UnsupportedFeature(const std::string& lowerWord);

} // namespace rowswap::pascal
