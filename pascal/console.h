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
inline constexpr int kConsoleBadFile = 2;      // missing or unreadable file

// Returns the process's exit status: 0, kConsoleProgramError or kConsoleBadFile.
int RunConsole(const ConsoleRequest& request, std::ostream& out, std::ostream& err);

} // namespace rowswap::pascal
