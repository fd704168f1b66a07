#pragma once

namespace rowswap {

// A window program on Windows has no console of its own: what it prints goes into the console it
// was started from, unless the output already goes to a file or a pipe. Elsewhere nothing to do.
void PrintIntoTheStartingConsole();

} // namespace rowswap
