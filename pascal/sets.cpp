#include "sets.h"

#include "string_routines.h"

#include <algorithm>

namespace rowswap::pascal {

void AddMember(std::string& bits, int k) {
    const auto byte = static_cast<std::size_t>(k / 8);
    if (bits.size() <= byte) {
        bits.resize(byte + 1, '\0');
    }
    bits[byte] = static_cast<char>(static_cast<unsigned char>(bits[byte]) | (1u << (k % 8)));
}

bool HasMember(std::string_view bits, std::int64_t k) {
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

std::string SetOperation(Op op, std::string_view a, std::string_view b) {
    std::string out(std::max(a.size(), b.size()), '\0');
    for (std::size_t k = 0; k < out.size(); ++k) {
        const unsigned x = k < a.size() ? static_cast<unsigned char>(a[k]) : 0;
        const unsigned y = k < b.size() ? static_cast<unsigned char>(b[k]) : 0;
        const unsigned r = op == Op::Add ? (x | y) : op == Op::Sub ? (x & ~y) : (x & y);
        out[k] = static_cast<char>(r & 0xFF);
    }
    TrimSet(out);
    return out;
}

bool SetRelation(Op op, std::string_view a, std::string_view b) {
    switch (op) {
    case Op::Eq:
        return a == b;
    case Op::Ne:
        return a != b;
    case Op::Le:
        return SetOperation(Op::Sub, a, b).empty();
    default: // Ge
        return SetOperation(Op::Sub, b, a).empty();
    }
}

std::string SetText(std::string_view bits, const SetMembers& members,
                    const std::vector<EnumType>& enums) {
    const auto member = [&](int k) -> std::string {
        if (members.enumType >= 0) {
            const auto& names = enums[static_cast<std::size_t>(members.enumType)].names;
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
        if (last >= k + 2) {
            out += ".." + member(last);
            k = last;
        }
    }
    return out + "]";
}

} // namespace rowswap::pascal
