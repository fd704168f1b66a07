#pragma once

#include "ast.h"
#include "program.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Sets of Free Pascal's kind: members from 0 to 255. A set value is kept as a string of its
// bits, member k in bit k % 8 of byte k / 8, without trailing zero bytes, so that the empty set
// is the empty string and two sets are equal when their strings are.
namespace rowswap::pascal {

// Adds member k (0 … 255) to the bits.
void AddMember(std::string& bits, int k);
bool HasMember(std::string_view bits, std::int64_t k);
// Trailing zero bytes dropped.
void TrimSet(std::string& bits);
// The most bytes a set's bits take.
inline constexpr std::size_t kSetBytes = 32;
// + (union), - (difference), * (intersection).
std::string SetOperation(Op op, std::string_view a, std::string_view b);
// The same into `out` (room for kSetBytes), without taking memory: the bits' length.
std::size_t SetOperationInto(Op op, std::string_view a, std::string_view b, char* out);
// =, <>, <= (a subset of b), >= (a superset of b).
bool SetRelation(Op op, std::string_view a, std::string_view b);
// The members as the program writes them: ['a', 'e', 'o'], [1, 3..5], [mon, wed], []; a run of
// three or more written as a range.
std::string SetText(std::string_view bits, const SetMembers& members,
                    const std::vector<EnumType>& enums);

} // namespace rowswap::pascal
