/*
 * Builds, combines, compares and prints sets kept as strings of bits. SetOperationInto works in
 * fixed zero-padded buffers and trims its result, and SetOperation wraps it to return a string.
 * SetRelation compares the strings themselves, so a set built in another way must have its
 * trailing zero bytes dropped first. SetText reads the members back through HasMember.
 */
#include "sets.h"

#include "string_routines.h"

#include <algorithm>
#include <cstring>

namespace rowswap::pascal {

void AddMember(std::string& bits, int k) {
    // Member 10 goes to byte 1, bit 2. The string grows just far enough to hold the new bit, so
    // growing leaves no trailing zero byte. The range of k is not checked here.
    const auto byte = static_cast<std::size_t>(k / 8);
    if (bits.size() <= byte) {
        bits.resize(byte + 1, '\0');
    }
    bits[byte] = static_cast<char>(static_cast<unsigned char>(bits[byte]) | (1u << (k % 8)));
}

bool HasMember(std::string_view bits, std::int64_t k) {
    // Bytes past the end stand for absent members, so a short string needs no padding.
    if (k < 0 || k / 8 >= static_cast<std::int64_t>(bits.size())) {
        return false;
    }
    return (static_cast<unsigned char>(bits[static_cast<std::size_t>(k / 8)]) >> (k % 8) & 1u) != 0;
}

void TrimSet(std::string& bits) {
    while (!bits.empty() && bits.back() == '\0') {
        bits.pop_back();
    }
}

std::size_t SetOperationInto(Op op, std::string_view a, std::string_view b, char* out) {
    // Cut to the buffers' size, or the copies below would overrun them.
    a = a.substr(0, kSetBytes);
    b = b.substr(0, kSetBytes);
    // Both padded with zero bytes to the whole 256 bits, worked out eight bytes at a time.
    unsigned char x[kSetBytes] = {}, y[kSetBytes] = {}, r[kSetBytes];
    if (!a.empty()) { // (an empty set's text may have no address)
        std::memcpy(x, a.data(), a.size());
    }
    if (!b.empty()) {
        std::memcpy(y, b.data(), b.size());
    }
    for (std::size_t k = 0; k < kSetBytes; k += 8) {
        std::uint64_t u = 0, v = 0;
        std::memcpy(&u, x + k, 8);
        std::memcpy(&v, y + k, 8);
        const std::uint64_t w = op == Op::Add ? (u | v) : op == Op::Sub ? (u & ~v) : (u & v);
        std::memcpy(r + k, &w, 8);
    }
    // No result has bits past the longer operand, so trimming starts there; [1] - [1] shrinks to
    // length 0 and leaves out untouched.
    std::size_t size = std::max(a.size(), b.size());
    while (size > 0 && r[size - 1] == 0) {
        --size;
    }
    if (size > 0) {
        std::memcpy(out, r, size);
    }
    return size;
}

std::string SetOperation(Op op, std::string_view a, std::string_view b) {
    char out[kSetBytes];
    return std::string(out, SetOperationInto(op, a, b, out));
}

namespace {

// Every member of a is one of b.
bool Within(std::string_view a, std::string_view b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        const unsigned x = static_cast<unsigned char>(a[k]);
        // b may be the shorter one: its missing bytes count as zero.
        const unsigned y = k < b.size() ? static_cast<unsigned char>(b[k]) : 0;
        if ((x & ~y & 0xFF) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SetRelation(Op op, std::string_view a, std::string_view b) {
    switch (op) {
    case Op::Eq:
        // Needs both sides trimmed: one extra zero byte would make equal sets differ.
        return a == b;
    case Op::Ne:
        return a != b;
    case Op::Le:
        return Within(a, b);
    default: // Ge
        return Within(b, a);
    }
}

std::string SetText(std::string_view bits, const SetMembers& members,
                    const std::vector<EnumType>& enums) {
    const auto member = [&](int k) -> std::string {
        if (members.enumType >= 0) {
            const auto& names = enums[static_cast<std::size_t>(members.enumType)].names;
            // A member past the last name is shown by its type or number instead.
            if (k < static_cast<int>(names.size())) {
                return names[static_cast<std::size_t>(k)];
            }
        }
        if (members.type == ValueType::Char) {
            return CharText(static_cast<std::uint8_t>(k));
        }
        if (members.type == ValueType::Boolean && k <= 1) {
            return k == 1 ? "TRUE" : "FALSE";
        }
        return std::to_string(k);
    };
    std::string out = "[";
    for (int k = 0; k < 256; ++k) {
        if (!HasMember(bits, k)) {
            continue;
        }
        int last = k;
        while (last < 255 && HasMember(bits, last + 1)) {
            ++last;
        }
        out += (out.size() > 1 ? ", " : "") + member(k);
        // Members 1, 3, 4, 5 print as "1, 3..5", and k jumps to 5. A run of two, such as 1, 2,
        // leaves k alone, so the next round prints the 2.
        if (last >= k + 2) {
            out += ".." + member(last);
            k = last;
        }
    }
    return out + "]";
}

} // namespace rowswap::pascal
