#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

// The interpreter from the command line, without any window: run a program and print what it
// prints, only compile it, print its steps as JSON lines, or print its trace table as CSV.
namespace rowswap::pascal {

struct ConsoleRequest {
    enum class Mode { Run, Check, Trace, Table };
    Mode mode = Mode::Run;
    std::string file;
    std::string input;                 // a file with the input data, or empty
    std::optional<std::uint32_t> seed; // RandSeed; from the clock when not given
};

inline constexpr int kConsoleProgramError = 1; // compile or run-time error
// A file that cannot be taken (missing, unreadable, too large, not a text), or standard output
// that cannot be written (a full disk).
inline constexpr int kConsoleBadFile = 2;

// Returns the process's exit status: 0, kConsoleProgramError or kConsoleBadFile, or the code of
// the program's halt(code) when it ran to that halt. A failed write
// to out is said on err, with kConsoleBadFile.
int RunConsole(const ConsoleRequest& request, std::ostream& out, std::ostream& err);

// Flushes and closes standard output before the process ends with `status`: a failure (a full
// disk found only now) is said on err and turns a status of 0 into kConsoleBadFile.
int FinishOutput(int status, std::ostream& err);

} // namespace rowswap::pascal
