/*
 * Turns a record's values into the bytes of a typed file and back, and lists such bytes as text.
 * Add must run once per field in order, since it places each part after the end of the one before.
 * Encode, Decode and Text then walk the same parts, so value i belongs to part i. RecordLines cuts
 * a file's bytes into pieces of Size() and shows them through Text, which itself relies on Decode.
 * Numbers are moved byte by byte with shifts, so the result does not depend on the host's byte
 * order.
 */
#include "typed_files.h"

#include "format.h"
#include "source.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rowswap::pascal {

std::uint32_t ScalarSize(FileScalar kind, int maxLength) {
    switch (kind) {
    case FileScalar::Int8:
    case FileScalar::UInt8:
    case FileScalar::Char:
    case FileScalar::Boolean:
        return 1;
    case FileScalar::Int16:
    case FileScalar::UInt16:
        return 2;
    case FileScalar::Int32:
    case FileScalar::UInt32:
    case FileScalar::Enum:
        return 4;
    case FileScalar::Int64:
    case FileScalar::UInt64:
    case FileScalar::Real:
        return 8;
    case FileScalar::ShortStr:
        return static_cast<std::uint32_t>(maxLength) + 1;
    }
    // Reached only by a value outside the enumeration; a nonzero size keeps ScalarAlign usable as
    // a divisor in Add.
    return 1;
}

std::uint32_t ScalarAlign(FileScalar kind) {
    // The other scalars are aligned to their own size, so the length passed here plays no part.
    return kind == FileScalar::ShortStr ? 1 : ScalarSize(kind, 0);
}

void FileLayout::Add(FileScalar kind, int maxLength, std::vector<std::string> enumNames) {
    const std::uint32_t align = ScalarAlign(kind);
    // Rounds the end up to a multiple of align: after a single byte, a 4-byte integer gets offset
    // (1 + 3) / 4 * 4 = 4 and ends at 8.
    end_ = (end_ + align - 1) / align * align;
    parts_.push_back(FilePart{kind, end_, maxLength, std::move(enumNames)});
    end_ += ScalarSize(kind, maxLength);
    align_ = std::max(align_, align);
}

std::uint32_t FileLayout::Size() const {
    // The tail padding keeps the next record's fields aligned: an Int32 and a Char end at 5 and
    // give a size of 8. With no parts the size is 0.
    return (end_ + align_ - 1) / align_ * align_;
}

namespace {

void PutLittle(std::string& out, std::uint32_t at, std::uint64_t bits, std::uint32_t size) {
    for (std::uint32_t i = 0; i < size; ++i) {
        out[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

std::uint64_t GetLittle(std::string_view in, std::uint32_t at, std::uint32_t size) {
    std::uint64_t bits = 0;
    for (std::uint32_t i = 0; i < size; ++i) {
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return bits;
}

// Copies the sign bit into the bytes above it: the single byte FE becomes -2. Eight bytes need no
// extension, and a shift by 64 would be undefined.
std::int64_t Signed(std::uint64_t bits, std::uint32_t size) {
    if (size < 8 && (bits >> (8 * size - 1)) & 1) {
        bits |= ~std::uint64_t{0} << (8 * size);
    }
    return static_cast<std::int64_t>(bits);
}

bool IsSigned(FileScalar kind) {
    return kind == FileScalar::Int8 || kind == FileScalar::Int16 || kind == FileScalar::Int32 ||
           kind == FileScalar::Int64;
}

std::string CharText(unsigned char c) {
    if (c < 32 || c == 127) {
        return "#" + std::to_string(c);
    }
    if (c == '\'') {
        return "''''";
    }
    return "'" + LettersText(std::string(1, static_cast<char>(c))) + "'";
}

std::string StringText(std::string_view s) {
    std::string quoted = "'";
    for (const char c : s) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return LettersText(quoted) + "'";
}

} // namespace

std::string FileLayout::Encode(const std::vector<FileValue>& values) const {
    std::string out(Size(), '\0');
    for (std::size_t i = 0; i < parts_.size() && i < values.size(); ++i) {
        const FilePart& p = parts_[i];
        const FileValue& v = values[i];
        const std::uint32_t size = ScalarSize(p.kind, p.maxLength);
        if (p.kind == FileScalar::Real) {
            PutLittle(out, p.offset, std::bit_cast<std::uint64_t>(v.real), 8);
        } else if (p.kind == FileScalar::ShortStr) {
            // A longer text is cut to the field, so the copy cannot run into the next one.
            const std::size_t n = std::min<std::size_t>(v.text.size(), p.maxLength);
            out[p.offset] = static_cast<char>(n);
            std::memcpy(out.data() + p.offset + 1, v.text.data(), n);
        } else {
            // Keeps the low bytes only: 300 in a one-byte part is stored as 44.
            PutLittle(out, p.offset, static_cast<std::uint64_t>(v.integer), size);
        }
    }
    return out;
}

std::vector<FileValue> FileLayout::Decode(std::string_view bytes) const {
    std::vector<FileValue> values(parts_.size());
    // Too few bytes for a record give one default value per part (0 or an empty text), so callers
    // may still index by part.
    if (bytes.size() < Size()) {
        return values;
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const FilePart& p = parts_[i];
        FileValue& v = values[i];
        const std::uint32_t size = ScalarSize(p.kind, p.maxLength);
        if (p.kind == FileScalar::Real) {
            v.real = std::bit_cast<double>(GetLittle(bytes, p.offset, 8));
        } else if (p.kind == FileScalar::ShortStr) {
            // The length byte read may exceed the field's capacity: a 200 in a string[10] takes 10
            // bytes.
            const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(bytes[p.offset]),
                                                        static_cast<std::size_t>(p.maxLength));
            v.text = std::string(bytes.substr(p.offset + 1, n));
        } else {
            const std::uint64_t bits = GetLittle(bytes, p.offset, size);
            v.integer = IsSigned(p.kind) ? Signed(bits, size) : static_cast<std::int64_t>(bits);
        }
    }
    return values;
}

std::string FileLayout::Text(std::string_view bytes) const {
    const std::vector<FileValue> values = Decode(bytes);
    std::string text;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const FilePart& p = parts_[i];
        const FileValue& v = values[i];
        if (i > 0) {
            text += ", ";
        }
        switch (p.kind) {
        case FileScalar::Real: {
            std::string r = FormatReal(v.real, std::nullopt, std::nullopt);
            text += r.substr(r.find_first_not_of(' '));
            break;
        }
        case FileScalar::ShortStr:
            text += StringText(v.text);
            break;
        case FileScalar::Char:
            text += CharText(static_cast<unsigned char>(v.integer));
            break;
        case FileScalar::Boolean:
            text += v.integer == 0 ? "FALSE" : "TRUE";
            break;
        case FileScalar::Enum:
            // Decode reads this number as unsigned, so the bytes FF FF FF FF end in the other
            // branch as ?4294967295.
            if (v.integer >= 0 && static_cast<std::size_t>(v.integer) < p.enumNames.size()) {
                text += p.enumNames[static_cast<std::size_t>(v.integer)];
            } else {
                text += "?" + std::to_string(v.integer);
            }
            break;
        case FileScalar::UInt64:
            // The value is held in a signed integer and cast back here; otherwise numbers from
            // 2^63 up would print as negative.
            text += std::to_string(static_cast<std::uint64_t>(v.integer));
            break;
        default:
            text += std::to_string(v.integer);
        }
    }
    return record_ ? "(" + text + ")" : text;
}

std::vector<std::string> RecordLines(const FileLayout& layout, std::string_view bytes,
                                     std::size_t position) {
    std::vector<std::string> lines;
    // An empty layout has size 0; taking at least 1 avoids a division by zero.
    const std::size_t size = std::max<std::size_t>(layout.Size(), 1);
    const std::size_t whole = bytes.size() / size;
    // A long file: the records around the current one.
    std::size_t from = 0;
    if (position != static_cast<std::size_t>(-1) && position > kShownRecords / 2) {
        from = std::min(position, whole) - kShownRecords / 2;
    }
    const std::size_t to = std::min(whole, from + kShownRecords);
    if (from > 0) {
        lines.push_back("  … записи 0–" + std::to_string(from - 1) + " не показаны");
    }
    for (std::size_t k = from; k < to; ++k) {
        lines.push_back((k == position ? "▶ запись " : "  запись ") + std::to_string(k) + ": " +
                        layout.Text(bytes.substr(k * size, size)));
    }
    if (to < whole) {
        lines.push_back("  … записи " + std::to_string(to) + "–" + std::to_string(whole - 1) +
                        " не показаны");
    }
    // With 10 bytes and records of 4, two records are whole and 2 bytes are left over.
    if (bytes.size() % size != 0) {
        lines.push_back("  ещё байтов: " + std::to_string(bytes.size() % size) + ", меньше записи");
    }
    // A position from whole on matched no line in the loop, so its mark gets a line of its own.
    if (position != static_cast<std::size_t>(-1) && position >= whole) {
        lines.push_back(position == whole
                            ? "▶ конец файла"
                            : "▶ запись " + std::to_string(position) + ", за концом файла");
    }
    return lines;
}

} // namespace rowswap::pascal
