#pragma once

#include "source.h"
#include "typed_files.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A program's text files: where the files it reads come from, and what it did with each file it
// opened, step by step, so that any step's state of every file can be shown again.
namespace rowswap::pascal {

// The most a file read may hold (as input data), and the most a program may write to one file.
inline constexpr std::size_t kMaxFileBytes = kMaxInputBytes;
// The most times a run may open files (reset, rewrite, append together), and the most text all
// its openings may hold together (each keeps its own, so that any step can be shown).
inline constexpr std::size_t kMaxFileOpenings = 1000;
inline constexpr std::size_t kMaxFileTextBytes = 16 * 1024 * 1024;

// Where the files a program reads come from. The interpreter never touches the disk itself: the
// window and the command line hand it the files beside the program or in the current folder,
// tests and the fuzzer hand them from memory. Each name is asked for at most once in a run, at
// its first reset or append.
class FileSource {
public:
    struct Result {
        enum class Status { Ok, Missing, Refused };
        Status status = Status::Missing;
        std::string text;  // Ok: the text, decoded as input data (UTF-8, LF line ends)
        std::string error; // Refused: why, in Russian, a sentence
    };
    virtual ~FileSource() = default;
    // `name` as the program wrote it, in UTF-8.
    virtual Result Read(const std::string& name) = 0;
    // The same file for a typed file (file of T): its bytes as they are, undecoded, bounded
    // as Read is.
    virtual Result ReadBytes(const std::string& name) = 0;
};

// Files held in memory: a name and its bytes as a file would hold them.
class MemoryFiles : public FileSource {
public:
    std::map<std::string, std::string> files;
    Result Read(const std::string& name) override;
    Result ReadBytes(const std::string& name) override;
};

// Files in a folder on the disk, read as input data is: regular files only, never waiting, at
// most kMaxFileBytes, decoded by DecodeInput. A name that is not absolute is taken in `folder`.
class FolderFiles : public FileSource {
public:
    explicit FolderFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
    Result Read(const std::string& name) override;
    Result ReadBytes(const std::string& name) override;

private:
    // The file's bytes, or why not; Missing when there is none.
    Result Bounded(const std::string& name) const;
    std::filesystem::path folder_;
};

inline constexpr std::uint32_t kNoStep = std::numeric_limits<std::uint32_t>::max();

// One opening of a file by the program: reset (to read), rewrite or append (to write), up to its
// close, and at each step that moved it where it stood after the step.
struct FileOpening {
    enum class Mode : std::uint8_t { Read, Write, Append };
    std::string name; // as the program named it (UTF-8)
    Mode mode = Mode::Read;
    std::uint32_t openStep = 0;        // the step that opened it
    std::uint32_t closeStep = kNoStep; // the step that closed it, if any
    bool standard = false;             // input or output, given a name by assign
    // A typed file (file of T): how its records lie; text then holds its bytes as they are
    // and `ends` count bytes. None for a text file.
    std::shared_ptr<const FileLayout> layout;
    // A typed file is read and written at any record: each step that changed its bytes, and
    // what they were before, so that text after any step can be had again (BytesAfter).
    struct Change {
        std::uint32_t step = 0;
        std::uint32_t at = 0;     // the first byte changed
        std::uint32_t length = 0; // the bytes written there (truncate: none)
        std::uint32_t sizeBefore = 0;
        std::string before; // the bytes that were at `at` (truncate: all it cut)
    };
    std::vector<Change> changes;
    // The program's bytes, one a letter: reading, the whole file; writing, all it held at the
    // run's end (for append, what the file held before comes first, `start` bytes).
    std::string text;
    std::size_t start = 0;
    // After each step that moved it: reading, where the next read starts; writing, the length
    // of the text so far. Steps in order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;

    bool Writing() const { return mode != Mode::Read; }
    // Whether the run left the file other than it found it: written, or a typed file changed.
    bool Changed() const { return Writing() || !changes.empty(); }
    // A typed file's bytes after step k (npos: as opened).
    std::string BytesAfter(std::size_t k) const;
    // Where it stood after step k (k = npos: before the first step).
    std::size_t EndAfter(std::size_t k) const;
    bool ClosedAfter(std::size_t k) const {
        return closeStep != kNoStep && k != static_cast<std::size_t>(-1) && closeStep <= k;
    }
};

// All the files a run opened, in the order opened, and where the standard input stood.
struct FileRecords {
    std::vector<FileOpening> openings;
    // After each step that moved it: where the next read of the input data (from the console)
    // starts, in letters.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> inputEnds;

    // Where the next read of the input data starts after step k (npos: before the first).
    std::size_t InputAfter(std::size_t k) const;

    // The openings to show after step k (npos: none): each name's last one opened at or before
    // it, in the order their names first appeared.
    std::vector<std::size_t> ShownAfter(std::size_t k) const;
};

// A file's bytes on the disk after the run, as Free Pascal leaves them: all that was written
// when it was closed (standard output is closed at the end by itself), else only its whole
// buffers of 256 bytes, which Free Pascal wrote as they filled. A typed file is written as its
// records are, unbuffered: all of it, its bytes as they are.
struct WrittenFile {
    std::string name;
    std::string bytes; // UTF-8, as the console's text (a typed file: its bytes)
    bool closed = true;
};
std::vector<WrittenFile> FilesWritten(const FileRecords& records);

// Writes them beside `folder` (the names as the program gave them); an error in Russian, or empty.
std::string SaveFiles(const std::vector<WrittenFile>& files, const std::filesystem::path& folder);

// The line (from 1) a read at byte `pos` of `text` stands on.
std::size_t LineAt(const std::string& text, std::size_t pos);

} // namespace rowswap::pascal
