#include "string_routines.h"

#include "operations.h"
#include "source.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rowswap::pascal {

Value StringStore::Add(std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxStringBytes);
    if (used_ + n + 1 > kBlockBytes) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    at[0] = static_cast<char>(static_cast<unsigned char>(n));
    std::copy_n(text.data(), n, at + 1);
    used_ += n + 1;
    return Value{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(at))};
}

std::size_t StringStore::Bytes() const {
    return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlockBytes + used_;
}

std::string Fit(std::string text, std::size_t maxLength) {
    if (text.size() > maxLength) {
        text.resize(maxLength);
    }
    return text;
}

std::string CopyOf(std::string_view s, std::int64_t index, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(s.size());
    if (index < 1) {
        index = 1;
    }
    if (count <= 0 || index > size) {
        return {};
    }
    count = std::min(count, size - index + 1);
    return std::string(
        s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

std::int64_t PosOf(std::string_view sub, std::string_view s) {
    if (sub.empty()) {
        return 0;
    }
    const std::size_t at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::string Deleted(std::string_view s, std::int64_t index, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(s.size());
    std::string out(s);
    if (index < 1 || index > size || count <= 0) {
        return out;
    }
    count = std::min(count, size - index + 1);
    out.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
    return out;
}

std::string Inserted(std::string_view source, std::string_view s, std::int64_t index) {
    const auto size = static_cast<std::int64_t>(s.size());
    index = std::clamp<std::int64_t>(index, 1, size + 1);
    std::string out(s);
    out.insert(static_cast<std::size_t>(index - 1), source);
    return out;
}

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = UpperChar(c);
    }
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = LowerChar(c);
    }
    return out;
}

ValResult ValOf(std::string_view s, ValueType type, bool wide) {
    ValResult r;
    r.value = type == ValueType::Real ? Value::Real(0) : Value::Integer(0);
    std::size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) {
        ++start;
    }
    if (start == s.size()) {
        r.code = static_cast<std::int64_t>(s.size()) + (s.empty() ? 1 : 0);
        return r;
    }
    const char* b = s.data() + start;
    const char* e = s.data() + s.size();
    if (*b == '+') {
        ++b;
    }
    const char* end = b;
    if (type == ValueType::Real) {
        double d = 0;
        const auto res = std::from_chars(b, e, d);
        end = res.ptr;
        if (res.ec == std::errc() && end == e && std::isfinite(d)) {
            r.value = Value::Real(d);
            return r;
        }
    } else {
        // As Free Pascal's val into a longint: $FF, %101, &17, 0x1F too; a hex, binary or octal
        // number is taken as the 32 bits it gives ($FFFFFFFF is -1); digits past 64 bits are a
        // wrong character, not an overflow.
        const IntegerText t = ParseInteger(s.substr(start));
        if (t.status != IntegerText::Status::Ok) {
            r.code = static_cast<std::int64_t>(start + t.at) + 1;
            return r;
        }
        std::int64_t n = t.value;
        if (t.base != 10 && n >= 0 && !wide) {
            n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
        }
        if (!FitsInteger(n) && !wide) {
            r.overflow = true;
            return r;
        }
        r.value = Value::Integer(n);
        return r;
    }
    r.code = static_cast<std::int64_t>(end - s.data()) + 1;
    return r;
}

Value ApplyCharBuiltin(Builtin f, ValueType t, Value a) {
    const std::int64_t v = a.AsInteger();
    const bool isChar = t == ValueType::Char;
    switch (f) {
    case Builtin::Chr:
        if (v < 0 || v > 255) {
            throw OperationError{"chr(" + std::to_string(v) +
                                 "): код символа должен быть от 0 до 255."};
        }
        return Value::Integer(v);
    case Builtin::Succ:
    case Builtin::Pred: {
        const std::int64_t n = f == Builtin::Succ ? v + 1 : v - 1;
        if (isChar && (n < 0 || n > 255)) {
            throw OperationError{std::string(f == Builtin::Succ ? "succ(#255): после символа с "
                                                                  "кодом 255 символов нет."
                                                                : "pred(#0): перед символом с "
                                                                  "кодом 0 символов нет.")};
        }
        if (!isChar && !FitsInteger(n)) {
            throw OperationError{
                "Переполнение: " + std::string(f == Builtin::Succ ? "succ" : "pred") + "(" +
                std::to_string(v) + ") не помещается в integer (от -2147483648 до 2147483647)."};
        }
        return Value::Integer(n);
    }
    case Builtin::Upcase:
        return Value::Integer(static_cast<unsigned char>(UpperChar(static_cast<char>(v))));
    case Builtin::Lowercase:
        return Value::Integer(static_cast<unsigned char>(LowerChar(static_cast<char>(v))));
    default: // ord
        return Value::Integer(v);
    }
}

std::string IndexText(const Variable& v, int d, std::int64_t index) {
    return v.charIndex[d] && index >= 0 && index <= 255 ? CharText(static_cast<std::uint8_t>(index))
                                                        : std::to_string(index);
}

bool ShownAsCode(std::uint8_t code) {
    return code < 32 || code == 127 || code == 0x98 || code == 0xA0 || code == 0xAD;
}

std::string CharText(std::uint8_t code) {
    if (ShownAsCode(code)) {
        return "#" + std::to_string(code);
    }
    if (code == '\'') {
        return "''''";
    }
    std::string out = "'";
    const char c = static_cast<char>(code);
    AppendLetters(out, std::string_view(&c, 1));
    return out += '\'';
}

std::string StringText(std::string_view s) {
    std::string out;
    bool open = false;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (ShownAsCode(c)) {
            if (open) {
                out += '\'';
                open = false;
            }
            out += "#" + std::to_string(c);
            continue;
        }
        if (!open) {
            out += '\'';
            open = true;
        }
        AppendLetters(out, s.substr(k, 1));
        if (c == '\'') {
            out += '\'';
        }
    }
    if (open || out.empty()) {
        out += out.empty() ? "''" : "'";
    }
    return out;
}

} // namespace rowswap::pascal
