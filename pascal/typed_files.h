#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a typed file (file of T) as Free Pascal (x86_64, -Mobjfpc) keeps them: each
// record one after another, little-endian, a record's fields at their natural alignment and
// its size rounded up to its widest field's, as fpc's default packing lays them out.
namespace rowswap::pascal {

// The scalars a typed file's records are made of, by their bytes on the disk.
enum class FileScalar : std::uint8_t {
    Int8,     // shortint
    UInt8,    // byte
    Int16,    // smallint
    UInt16,   // word
    Int32,    // integer, longint
    UInt32,   // cardinal, longword
    Int64,    // int64
    UInt64,   // qword
    Real,     // real, double: 8 bytes
    Char,     // 1 byte
    Boolean,  // 1 byte, 0 or 1
    Enum,     // 4 bytes, the value's number
    ShortStr, // string[n]: a length byte and n bytes
};

// One scalar of a record: a field, or the whole record of a file of a scalar.
struct FilePart {
    FileScalar kind = FileScalar::Int32;
    std::uint32_t offset = 0;
    int maxLength = 0; // ShortStr: n
    std::vector<std::string> enumNames;
};

// A scalar's value in a record: a number (integers, chars by their code, booleans 0 or 1, an
// enumeration's number), a real, or a string's bytes.
struct FileValue {
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

class FileLayout {
public:
    // Adds a scalar after those added (a record's fields in the order declared).
    void Add(FileScalar kind, int maxLength = 0, std::vector<std::string> enumNames = {});
    const std::vector<FilePart>& Parts() const { return parts_; }
    // The bytes of one record: the fields laid out so far, rounded up to the widest.
    std::uint32_t Size() const;
    bool IsRecord() const { return record_; }
    void SetRecord(bool record) { record_ = record; }

    // One record's bytes from its values (one per part); padding is zero.
    std::string Encode(const std::vector<FileValue>& values) const;
    // The values of the record at `bytes` (Size() of them). A boolean keeps its byte as read.
    std::vector<FileValue> Decode(std::string_view bytes) const;
    // A record as the file pane shows it: 5, 'A', TRUE, green, 'abc', (5, 'A').
    std::string Text(std::string_view bytes) const;

private:
    std::vector<FilePart> parts_;
    std::uint32_t end_ = 0;
    std::uint32_t align_ = 1;
    bool record_ = false;
};

// The size and alignment in bytes of a scalar of kind `kind` (ShortStr: maxLength + 1, 1).
std::uint32_t ScalarSize(FileScalar kind, int maxLength);
std::uint32_t ScalarAlign(FileScalar kind);

// The list of a typed file's records the file pane shows: «запись 0: 5», one a line, the record
// at `position` marked (npos: none; past the end, as such); bytes past the last whole record
// said as such. Of a long file only kShownRecords around the position are listed.
inline constexpr std::size_t kShownRecords = 1000;
std::vector<std::string> RecordLines(const FileLayout& layout, std::string_view bytes,
                                     std::size_t position);

} // namespace rowswap::pascal
