#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Reading a file from outside (a program, its input data) with a bound fixed before the first
// byte: the size is looked at first, and never more than the limit and one byte is read, so a
// huge file, a device or an endless pipe costs no more than the limit.
namespace rowswap::pascal {

struct FileRead {
    enum class Status { Ok, TooLarge, Failed };
    Status status = Status::Failed;
    std::string bytes;      // when Ok: at most the limit
    std::uint64_t size = 0; // when TooLarge: the file's size if known, else limit + 1
    std::string error;      // when not Ok: why, in Russian, lower case, no full stop
};

enum class Streams {
    Refused, // regular files only, and nothing here ever waits: for a window's thread
    Read,    // pipes and devices are read too, up to the limit (a shell's <(...) on a command line)
};

FileRead ReadBounded(const std::filesystem::path& path, std::size_t limit, Streams streams);

} // namespace rowswap::pascal
