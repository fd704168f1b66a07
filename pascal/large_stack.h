#pragma once

#include <cstddef>
#include <functional>

namespace rowswap::pascal {

// The stack a run of a program gets, and how much of it the run may use before a call is refused
// as too deep. A run recurses in C++ as the program recurses in Pascal, and a thread's own stack
// is too small to count on: 1 MiB for a Windows program's main thread, where 1,000 calls of a
// recursive function already overflowed it.
inline constexpr std::size_t kRunStackBytes = 64u << 20;
inline constexpr std::size_t kRunStackBudget = 48u << 20;

// Calls `f` on a thread of its own with a stack of `bytes`, and waits for it; an exception `f`
// throws is thrown again here. Where no such thread can be made, `f` runs here.
void RunWithLargeStack(std::size_t bytes, const std::function<void()>& f);

} // namespace rowswap::pascal
