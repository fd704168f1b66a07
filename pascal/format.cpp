#include "format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

// Reals follow Free Pascal's RTL (rtl/inc/flt_core.inc, "Grisu1"): on x86_64 Linux the double
// is widened to the 80-bit extended type, scaled by a cached power of ten in 96-bit
// arithmetic, cut to 17 significant digits with ties to even, and only then rounded to the
// requested width with ties away from zero (plus a round-up hack for "...4999..98" tails).
// That two-step rounding is why 2.675:0:2 prints 2.68, so the arithmetic is mirrored bit for
// bit instead of being delegated to printf.

namespace rowswap::pascal {

namespace {

__extension__ typedef unsigned __int128 u128; // GCC and Clang both have it

// 96-bit "do-it-yourself" float: value = (fh:f) * 2^e.
struct Diy {
    std::uint64_t f;
    std::uint32_t fh;
    int e;
};

struct Pow10 {
    Diy c;
    int e10;
};

constexpr int kNoMinWidth = -32767; // what the compiler passes for a missing width
constexpr int kMaxWidth = 255;      // the RTL formats into a shortstring
constexpr int kMaxFracDigits = 216;
// Significant digits kept and exponent digits: a double's, and an extended's.
struct Precision {
    int digitsNeed;
    int digitsExp;
};
constexpr Precision kDouble{17, 3};
constexpr Precision kExtended{21, 4};
constexpr Precision kSingle{10, 2};
constexpr int kGrisuAlpha = -93;
constexpr int kGrisuGamma = 30;

using Digits = std::array<std::uint8_t, 40>;

// Cached powers of ten for the extended type, copied from the RTL with its corrections.
constexpr Pow10 kBase[] = {
    {{0x07286FAA1AF5AF66u, 0xD1476E2Cu, -1079}, -296},
    {{0x99107C22CB550FB4u, 0xC4CE17B3u, -956}, -259},
    {{0x99F6858428E2557Bu, 0xB9131798u, -833}, -222},
    {{0x4738705E9624AB51u, 0xAE0B158Bu, -710}, -185},
    {{0x0D5FDAF5C13E60D1u, 0xA3AB6658u, -587}, -148},
    {{0x163FA42E504BCED2u, 0x99EA0196u, -464}, -111},
    {{0x483BB9B9B1C6F22Bu, 0x90BD77F3u, -341}, -74},
    {{0x545C75757E50D641u, 0x881CEA14u, -218}, -37},
    {{0x0000000000000000u, 0x80000000u, -95}, 0},
    {{0xBB48DB201E86D400u, 0xF0BDC21Au, 27}, 37},
    {{0x4DCDAB14C696963Cu, 0xE264589Au, 150}, 74},
    {{0xC1D1EA966C9E18ACu, 0xD4E5E2CDu, 273}, 111},
    {{0xC8965D3D6F928295u, 0xC83553C5u, 396}, 148},
    {{0x96706114873D5D9Fu, 0xBC4665B5u, 519}, 185},
    {{0x56105DAD7425A83Fu, 0xB10D8E14u, 642}, 222},
    {{0xB84603568A892ABBu, 0xA67FF273u, 765}, 259},
};
constexpr Pow10 kFactorPlus[] = {
    {{0x3576D3D149738BA0u, 0xBF87DECCu, 1871}, 592},
    {{0x750E83050A40DE03u, 0x8F4C0691u, 3838}, 1184},
    {{0x727E5D9756BC4BF8u, 0xD66B8D68u, 5804}, 1776},
    {{0xCE9DB63FD51AF6A3u, 0xA06C0BD4u, 7771}, 2368},
    {{0x5A7ADBC5B8787D89u, 0xF00B82D7u, 9737}, 2960},
    {{0x22D732D7AE7EDAA7u, 0xB397FD9Au, 11704}, 3552},
    {{0xCCD2839E0367500Bu, 0x865DB7A9u, 13671}, 4144},
    {{0xFCBEE713F3BE171Au, 0xC90E78C7u, 15637}, 4736},
};
constexpr Pow10 kFactorMinus[] = {
    {{0x2F85DC7AE66FEACFu, 0xAB15B5D2u, -2062}, -592},
    {{0x4237088F4C7284FAu, 0xE4AC057Cu, -4029}, -1184},
    {{0xD2DCB34CEC42875Cu, 0x98D24C2Fu, -5995}, -1776},
    {{0xB50918191D8106CDu, 0xCC42DD5Cu, -7962}, -2368},
    {{0x10CF24303CA163B8u, 0x8881FC6Cu, -9928}, -2960},
    {{0xBF10EA474FE1E9B1u, 0xB674CE73u, -11895}, -3552},
    {{0x478E074A0E85FC7Fu, 0xF3DEFE25u, -13862}, -4144},
    {{0xA3BD093CC62364C2u, 0xA2FAA242u, -15828}, -4736},
};
constexpr std::int8_t kCorrector[] = {
    0,  0,  0,  1,  0,  0, 1, 1, 0, 0, 1,  1,  -1, 1, 0, 0,  0,  1,  0,  0,  0, 0,  0,  1, 0,
    0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0,  0,  0,  1, 2, 2,  0,  1,  1,  0,  0, -2, 0,  2, 0,
    1,  1,  1,  1,  1,  2, 0, 0, 2, 1, 0,  1,  0,  0, 0, 0,  1,  -1, 0,  0,  1, 1,  0,  0, 1,
    0,  -1, 0,  -1, 0,  0, 0, 1, 0, 0, 0,  1,  0,  0, 0, 1,  1,  -1, 0,  -1, 1, 0,  0,  0, 0,
    0,  0,  0,  1,  0,  0, 0, 0, 0, 0, -1, 0,  -1, 0, 0, -1, 0,  -1, 1,  1,  0, -1, 0,  0, -1,
    -1, -1, 0,  0,  0,  0, 0, 0, 0, 0, 0,  0,  0,  0, 0, 0,  0,  0,  0,  -1, 0, 0,  0,  0, -1,
    0,  -1, 0,  0,  0,  0, 0, 0, 0, 0, 2,  2,  1,  1, 0, 0,  0,  2,  0,  0,  1, 1,  0,  0, 1,
    1,  0,  0,  1,  0,  0, 0, 1, 2, 0, 0,  1,  0,  0, 0, -1, 0,  0,  0,  2,  0, 0,  0,  1, 1,
    0,  0,  0,  1,  -1, 1, 0, 1, 0, 0, 0,  -1, 0,  0, 0, 1,  0,  0,  1,  0,  0, 0,  0,  0, 0,
    0,  1,  1,  -1, 0,  0, 2, 0, 0, 1, 1,  0,  1,  1, 1, -1, -1, 1,  -2, 0,  0, 0,  -1, 1, -1,
    1,  -1, -1, -1, 0,  0, 1, 1, 0, 0, 0,  0,  1,  1, 0, 0,  1,  0,  0,  0,  0, 0,
};

constexpr int kPow10Delta = 37;
constexpr int kPow10Count = 272;
static_assert(sizeof(kCorrector) == kPow10Count);

std::uint32_t Hi(std::uint64_t x) {
    return static_cast<std::uint32_t>(x >> 32);
}
std::uint32_t Lo(std::uint64_t x) {
    return static_cast<std::uint32_t>(x);
}

void Add96(std::uint32_t& xh, std::uint64_t& xl, std::uint32_t yh, std::uint64_t yl) {
    const std::uint64_t sum = xl + yl;
    xh = xh + yh + (sum < xl ? 1u : 0u);
    xl = sum;
}

// The RTL's truncating multiply: the low partial products are partly dropped, so a plain
// 192-bit product would give different last bits.
Diy Multiply(const Diy& x, const Diy& y, bool normalize) {
    const std::uint64_t a = x.fh, b = Hi(x.f), c = Lo(x.f);
    const std::uint64_t u = y.fh, v = Hi(y.f), w = Lo(y.f);
    const std::uint64_t au = a * u, bu = b * u, cu = c * u;
    const std::uint64_t av = a * v, bv = b * v, cv = c * v;
    const std::uint64_t aw = a * w, bw = b * w, cw = c * w;
    std::uint64_t t1 = (cw >> 32) + Lo(bw) + Lo(cv);
    t1 = std::uint64_t{0x80000000u} + Hi(t1) + Hi(bw) + Hi(cv) + Lo(aw) + Lo(bv) + Lo(cu);
    t1 = (t1 >> 32) + Hi(aw) + Hi(bv) + Hi(cu) + Lo(av) + Lo(bu);
    const std::uint64_t t2 = au + Hi(av) + Hi(bu) + Hi(t1);
    Diy r{(t2 << 32) + Lo(t1), Hi(t2), x.e + y.e + 96};
    if (normalize && (r.fh & 0x80000000u) == 0) {
        Add96(r.fh, r.f, r.fh, r.f);
        --r.e;
    }
    return r;
}

Pow10 CachedPower10(int exp10) {
    constexpr int kBaseCount = std::size(kBase);
    constexpr int kMinusCount = std::size(kFactorMinus);
    const int min10 = kBase[0].e10 + kFactorMinus[kMinusCount - 1].e10;
    int i = 0;
    if (exp10 > min10) {
        i = (exp10 - min10) / kPow10Delta;
        if (i * kPow10Delta + min10 != exp10)
            ++i;
        if (i > kPow10Count - 1)
            i = kPow10Count - 1;
    }
    const int inod = i % kBaseCount;
    int xmul = i / kBaseCount - kMinusCount;
    if (xmul == 0)
        return kBase[inod];
    const Pow10& a = kBase[inod];
    const Pow10& factor = xmul > 0 ? kFactorPlus[xmul - 1] : kFactorMinus[-(xmul + 1)];
    Pow10 result{factor.c, a.e10 + factor.e10};
    if (a.e10 == 0)
        return result; // exact, no correction
    result.c = Multiply(a.c, factor.c, true);
    const int cx = kCorrector[i];
    if (cx != 0)
        Add96(result.c.fh, result.c.f, cx < 0 ? 0xFFFFFFFFu : 0u,
              static_cast<std::uint64_t>(static_cast<std::int64_t>(cx)));
    return result;
}

// ceil((alpha - e) * log10(2)), computed in double as the RTL does.
int KComp(int e, int alpha) {
    const int x = alpha - e;
    const double dexp = x * 0.301029995663981195213738894724493027;
    int n = static_cast<int>(dexp);
    if (x > 0 && dexp != n)
        ++n;
    return n;
}

// Cuts the digits to nMax, returning 1 when rounding carried into a new leading digit.
int RoundDigits(Digits& buf, int& nCurrent, int nMax, bool halfToEven) {
    int n = nCurrent;
    nCurrent = nMax;
    int digRound = buf[nMax];
    if (!halfToEven && digRound == 4 && nMax < n - 3 && buf[n - 2] >= 8) {
        // "...4999..98" is taken for a binary miss of "...5": round it up.
        int i = n - 2;
        do
            --i;
        while (i != nMax && buf[i] == 9);
        if (i == nMax)
            digRound = 9;
    }
    if (digRound < 5)
        return 0;
    if (digRound == 5 && halfToEven && (nMax == 0 || buf[nMax - 1] % 2 == 0)) {
        int sticky = 0;
        while (n > nMax + 1 && sticky == 0)
            sticky = buf[--n];
        if (sticky == 0)
            return 0;
    }
    while (nMax > 0) {
        --nMax;
        if (++buf[nMax] < 10) {
            nCurrent = nMax + 1;
            return 0;
        }
    }
    buf[0] = 1;
    nCurrent = 1;
    return 1;
}

// Output of str_real; it never exceeds a shortstring.
class Text {
public:
    void Put(char c) { chars_[size_++] = c; }
    void Fill(int count, char c) {
        for (; count > 0; --count)
            chars_[size_++] = c;
    }
    void PutDigits(const Digits& buf, int from, int count) {
        for (int k = 0; k < count; ++k)
            chars_[size_++] = static_cast<char>('0' + buf[from + k]);
    }
    std::string_view View() const { return {chars_, static_cast<std::size_t>(size_)}; }

private:
    char chars_[kMaxWidth];
    int size_ = 0;
};

bool TryFixed(Text& out, bool minus, const Digits& digits, int nHave, int dotPos, int minWidth,
              int fracDigits) {
    Digits buf = digits;
    const int cutAt = dotPos + fracDigits;
    if (cutAt < 0)
        nHave = 0;
    else if (cutAt < nHave)
        dotPos += RoundDigits(buf, nHave, cutAt, false);

    int beforeDot = 0, beforeDotPad0 = 0;
    if (dotPos <= 0 || nHave == 0) {
        beforeDotPad0 = 1;
    } else if (dotPos > nHave) {
        beforeDot = nHave;
        beforeDotPad0 = dotPos - nHave;
    } else {
        beforeDot = dotPos;
    }
    int afterDotPad0 = dotPos < 0 ? -dotPos : 0;
    if (afterDotPad0 > fracDigits)
        afterDotPad0 = fracDigits;
    const int afterDot = nHave - beforeDot;
    const int tailPad0 = fracDigits - afterDot - afterDotPad0;

    int len = (minus ? 1 : 0) + beforeDot + beforeDotPad0;
    if (fracDigits > 0)
        len += afterDotPad0 + afterDot + tailPad0 + 1;
    if (len > kMaxWidth)
        return false; // would not fit a shortstring: the caller prints the exponent form

    out.Fill(std::min(minWidth, kMaxWidth) - len, ' ');
    if (minus)
        out.Put('-');
    out.PutDigits(buf, 0, beforeDot);
    out.Fill(beforeDotPad0, '0');
    if (fracDigits != 0) {
        out.Put('.');
        out.Fill(afterDotPad0, '0');
        out.PutDigits(buf, beforeDot, afterDot);
        out.Fill(tailPad0, '0');
    }
    return true;
}

void Exponential(Text& out, bool minus, const Digits& digits, int nHave, int nReq, int exp,
                 int minWidth, int expDigits) {
    const bool expMinus = exp < 0;
    char expBuf[8];
    const auto expEnd = std::to_chars(expBuf, expBuf + sizeof expBuf, expMinus ? -exp : exp).ptr;
    const int nExp = static_cast<int>(expEnd - expBuf);
    const int len = std::max(nExp, expDigits) + 1 + nReq + 1 + 1 + (nReq > 1 ? 1 : 0);

    out.Fill(std::min(minWidth, kMaxWidth) - len, ' ');
    out.Put(minus ? '-' : ' ');
    out.Put(nHave > 0 ? static_cast<char>('0' + digits[0]) : '0');
    if (nReq > 1)
        out.Put('.');
    const int shown = std::max(1, std::min(nHave, nReq));
    out.PutDigits(digits, 1, shown - 1);
    out.Fill(nReq - shown, '0');
    out.Put('E');
    out.Put(expMinus ? '-' : '+');
    out.Fill(expDigits - nExp, '0');
    for (const char* c = expBuf; c != expEnd; ++c)
        out.Put(*c);
}

// Writes the decimal digits of x (none for 0) and returns their count.
int GenDigits(Digits& buf, u128 x) {
    std::uint8_t tmp[40];
    int n = 0;
    while (x > UINT64_MAX) { // only for huge scaled values; 128-bit division is slow
        tmp[n++] = static_cast<std::uint8_t>(x % 10);
        x /= 10;
    }
    for (auto low = static_cast<std::uint64_t>(x); low != 0; low /= 10)
        tmp[n++] = static_cast<std::uint8_t>(low % 10);
    for (int k = 0; k < n; ++k)
        buf[k] = tmp[n - 1 - k];
    return n;
}

// Free Pascal's str_real for a number given as its sign and a 64-bit mantissa times a power of
// two (zero: mant 0), widths already in the RTL's 16-bit range.
void StrReal(Text& out, int minWidth, int fracDigits, bool minus, std::uint64_t mant, int exp2,
             Precision precision) {
    const int need = precision.digitsNeed;
    const int expDigits = precision.digitsExp;
    if (fracDigits > kMaxFracDigits)
        fracDigits = kMaxFracDigits;
    if (minWidth <= kNoMinWidth)
        minWidth = -1;
    else if (minWidth < 0)
        minWidth = 0;
    else if (minWidth > kMaxWidth)
        minWidth = kMaxWidth;

    int nSci = need;
    if (minWidth >= 0)
        nSci = std::clamp(minWidth - 4 - expDigits, 2, need);

    Digits buf{};
    if (mant == 0) {
        if (fracDigits < 0 || !TryFixed(out, minus, buf, 0, 1, minWidth, fracDigits))
            Exponential(out, minus, buf, 0, nSci, 0, minWidth, expDigits);
        return;
    }

    // A normalised 64-bit mantissa, then the 96-bit working form.
    const int shift = __builtin_clzll(mant);
    mant <<= shift;
    exp2 -= shift;
    const Diy w{mant << 32, Hi(mant), exp2 - 32};

    Diy d = w;
    Pow10 cmk{w, 0};
    if (w.e < kGrisuAlpha || w.e > kGrisuGamma) {
        cmk = CachedPower10(KComp(w.e, kGrisuAlpha));
        if (cmk.e10 != 0)
            d = Multiply(w, cmk.c, false);
    }

    // Integer part, exactly.
    const u128 whole = (u128{d.fh} << 64) | d.f;
    const u128 intPart = d.e > 0 ? whole << d.e : whole >> -d.e;
    int nHave = GenDigits(buf, intPart);
    int dotPos = nHave;

    // Fraction digits, exactly, up to one past the kept ones; the rest only as a sticky flag.
    bool sticky = false;
    if (d.e < 0) {
        const int fracBits = -d.e;
        const u128 mask = (u128{1} << fracBits) - 1;
        u128 frac = whole & mask;
        // Up to nine digits per step (frac < 2^93, so frac * 10^9 fits). The RTL stops as soon
        // as the remainder is zero, which matters for its round-up hack, so such a chunk loses
        // its trailing zeros.
        constexpr std::uint32_t kPow10[] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
        while (nHave < need + 1 && frac != 0) {
            const int chunk = std::min(9, need + 1 - nHave);
            frac *= kPow10[chunk];
            auto value = static_cast<std::uint32_t>(frac >> fracBits);
            frac &= mask;
            for (int k = chunk - 1; k >= 0; --k, value /= 10)
                buf[nHave + k] = static_cast<std::uint8_t>(value % 10);
            const int chunkStart = nHave;
            nHave += chunk;
            if (frac == 0)
                while (nHave > chunkStart && buf[nHave - 1] == 0)
                    --nHave;
        }
        sticky = frac != 0;
    }
    if (sticky && nHave >= need + 1) {
        nHave = need + 2;
        buf[need + 1] = 1;
    }
    if (nHave > need)
        dotPos += RoundDigits(buf, nHave, need, true);

    if (fracDigits >= 0 && TryFixed(out, minus, buf, nHave, dotPos - cmk.e10, minWidth, fracDigits))
        return;
    if (nHave > nSci)
        dotPos += RoundDigits(buf, nHave, nSci, false);
    Exponential(out, minus, buf, nHave, nSci, dotPos - cmk.e10 - 1, minWidth, expDigits);
}

// A double is widened to extended first (denormal doubles become normal there).
void StrReal(Text& out, int minWidth, int fracDigits, double v, Precision precision = kDouble) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool minus = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
    const int exp2 = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0)
        mant |= std::uint64_t{1} << 52;
    StrReal(out, minWidth, fracDigits, minus, mant, exp2, precision);
}

// The 80-bit extended type of x86 (long double here): its mantissa has the integer bit.
void StrRealExtended(Text& out, int minWidth, int fracDigits, long double v) {
    static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
                  "long double must be the 80-bit extended type");
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t mant;
    std::memcpy(&mant, bytes, 8);
    const int signExp = bytes[8] | (bytes[9] << 8);
    const bool minus = (signExp & 0x8000) != 0;
    const int biased = signExp & 0x7FFF;
    const int exp2 = (biased == 0 ? 1 : biased) - 16383 - 63;
    StrReal(out, minWidth, fracDigits, minus, mant, exp2, kExtended);
}

// write pads on the left up to the width and never truncates.
std::string PadLeft(std::string_view text, std::size_t length, std::optional<int> width) {
    const std::size_t pad =
        width && *width > 0 && static_cast<std::size_t>(*width) > length ? *width - length : 0;
    std::string result;
    result.reserve(pad + text.size());
    result.append(pad, ' ');
    result.append(text);
    return result;
}

} // namespace

std::string FormatInteger(std::int64_t value, std::optional<int> width) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const auto length = static_cast<std::size_t>(end - buf);
    return PadLeft({buf, length}, length, width);
}

namespace {

// The RTL takes both numbers as 16-bit integers, so huge widths wrap around there.
int MinWidth(std::optional<int> width) {
    return width ? static_cast<std::int16_t>(*width) : kNoMinWidth;
}
int FracDigits(std::optional<int> decimals) {
    return decimals ? static_cast<std::int16_t>(*decimals) : -1;
}

} // namespace

std::string FormatReal(double value, std::optional<int> width, std::optional<int> decimals) {
    Text text;
    StrReal(text, MinWidth(width), FracDigits(decimals), value);
    return PadLeft(text.View(), text.View().size(), width);
}

std::string FormatSingle(double value, std::optional<int> width, std::optional<int> decimals) {
    Text text;
    StrReal(text, MinWidth(width), FracDigits(decimals), value, kSingle);
    return PadLeft(text.View(), text.View().size(), width);
}

std::string FormatExtended(long double value, std::optional<int> width,
                           std::optional<int> decimals) {
    Text text;
    StrRealExtended(text, MinWidth(width), FracDigits(decimals), value);
    return PadLeft(text.View(), text.View().size(), width);
}

std::string FormatText(std::string_view text, std::optional<int> width) {
    return PadLeft(text, text.size(), width);
}

std::string FormatBoolean(bool value, std::optional<int> width) {
    return value ? PadLeft("TRUE", 4, width) : PadLeft("FALSE", 5, width);
}

} // namespace rowswap::pascal
