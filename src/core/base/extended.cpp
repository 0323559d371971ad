#include "base/extended.h"

#include <algorithm>
#include <vector>

namespace pekorin {

namespace {

using u128 = unsigned __int128;

constexpr uint16_t kSign = 0x8000;
constexpr uint16_t kMaxExponent = 0x7FFF;
constexpr uint64_t kTopBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;

struct Parts {
    bool negative;
    int exponent;  // biased; 0 for zeros and denormals
    uint64_t significand;
};

Parts Unpack(ExtendedBits b) {
    return {(b.signExponent & kSign) != 0, b.signExponent & kMaxExponent, b.significand};
}

SoftExtended Make(bool negative, int exponent, uint64_t significand) {
    return SoftExtended::FromBits(
        {static_cast<uint16_t>((negative ? kSign : 0) | exponent), significand});
}

bool IsNaNParts(const Parts& p) {
    return p.exponent == kMaxExponent && (p.significand << 1) != 0;
}
bool IsInf(const Parts& p) {
    return p.exponent == kMaxExponent && (p.significand << 1) == 0;
}
bool IsZero(const Parts& p) {
    return p.exponent == 0 && p.significand == 0;
}

// What the unit gives for an operation without a meaningful answer (0/0, ∞-∞, √-1).
SoftExtended Indefinite() {
    return Make(true, kMaxExponent, kTopBit | kQuietBit);
}

// A NaN operand comes back quieted; of two, the one with the larger significand.
SoftExtended PropagateNaN(const Parts& a, const Parts& b) {
    const bool aNaN = IsNaNParts(a), bNaN = IsNaNParts(b);
    const Parts* pick = &a;
    if (aNaN && bNaN) {
        const uint64_t ma = a.significand | kQuietBit, mb = b.significand | kQuietBit;
        if (mb > ma || (mb == ma && !b.negative && a.negative)) pick = &b;
    } else if (bNaN) {
        pick = &b;
    }
    return Make(pick->negative, kMaxExponent, pick->significand | kQuietBit);
}

// The exponent of a finite nonzero value whose significand has its top bit at 63:
// value = significand × 2^(exponent - bias - 63). Denormals are brought to that form.
void Normalize(Parts& p) {
    if (p.exponent == 0) {
        const int zeros = std::countl_zero(p.significand);
        p.significand <<= zeros;
        p.exponent = 1 - zeros;
    }
}

// Shifts right by `shift` bits, folding every bit shifted out into bit 0.
u128 ShiftRightJam(u128 m, int shift) {
    if (shift <= 0) return m;
    if (shift >= 128) return m != 0 ? 1 : 0;
    const u128 lost = m & ((u128{1} << shift) - 1);
    return (m >> shift) | (lost != 0 ? 1 : 0);
}

// Rounds (-1)^negative × m × 2^scale to the nearest extended number, ties to even.
// `sticky` means nonzero bits below m that it does not hold.
SoftExtended Round(bool negative, int scale, u128 m, bool sticky) {
    if (m == 0) return Make(negative, 0, 0);
    const int zeros = m >> 64 ? std::countl_zero(static_cast<uint64_t>(m >> 64))
                              : 64 + std::countl_zero(static_cast<uint64_t>(m));
    m <<= zeros;
    scale -= zeros;
    // Now m has its top bit at 127: the value's top bit is worth 2^(scale + 127).
    int exponent = scale + 127 + kExtendedBias;
    int shift = 64;
    if (exponent < 1) {
        // Below the normal range the last bit is worth 2^(1 - bias - 63) whatever the value.
        shift += 1 - exponent;
        exponent = 0;
    }
    u128 kept = 0;
    bool up = false;
    if (shift < 128) {
        kept = m >> shift;
        const u128 rest = m & ((u128{1} << shift) - 1);
        const u128 half = u128{1} << (shift - 1);
        up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    } else if (shift == 128) {
        // All of m lies below the last place, whose half is m's top bit.
        const u128 half = u128{1} << 127;
        up = m > half || (m == half && sticky);
    }
    if (up) ++kept;
    if (kept >> 64) {  // rounded up to the next power of two
        kept >>= 1;
        ++exponent;
    } else if (exponent == 0 && (kept >> 63)) {
        exponent = 1;  // a denormal rounded up into the normal range
    }
    if (exponent >= kMaxExponent) return Make(negative, kMaxExponent, kTopBit);
    return Make(negative, exponent, static_cast<uint64_t>(kept));
}

// The integer square root of m and its remainder.
void SquareRoot(u128 m, u128& root, u128& remainder) {
    u128 result = 0;
    u128 bit = u128{1} << 126;
    while (bit > m) bit >>= 2;
    while (bit != 0) {
        if (m >= result + bit) {
            m -= result + bit;
            result = (result >> 1) + bit;
        } else {
            result >>= 1;
        }
        bit >>= 2;
    }
    root = result;
    remainder = m;
}

}  // namespace

SoftExtended SoftExtended::AddGeneral(SoftExtended x, SoftExtended y) {
    Parts a = Unpack(x.Bits());
    Parts b = Unpack(y.Bits());
    if (IsNaNParts(a) || IsNaNParts(b)) return PropagateNaN(a, b);
    if (IsInf(a)) {
        if (IsInf(b) && a.negative != b.negative) return Indefinite();
        return Make(a.negative, kMaxExponent, kTopBit);
    }
    if (IsInf(b)) return Make(b.negative, kMaxExponent, kTopBit);
    if (IsZero(a) && IsZero(b)) return Make(a.negative && b.negative, 0, 0);
    if (IsZero(a)) return Make(b.negative, b.exponent, b.significand);
    if (IsZero(b)) return x;
    // Denormals share the smallest normal exponent; their significands are as stored.
    const int ea = std::max(a.exponent, 1), eb = std::max(b.exponent, 1);
    const bool aLarger = ea > eb || (ea == eb && a.significand >= b.significand);
    const Parts& big = aLarger ? a : b;
    const Parts& small = aLarger ? b : a;
    const int eBig = aLarger ? ea : eb, eSmall = aLarger ? eb : ea;
    // 62 bits of room below each significand for the bits shifted out of the smaller one.
    const u128 mBig = u128{big.significand} << 62;
    const u128 mSmall = ShiftRightJam(u128{small.significand} << 62, eBig - eSmall);
    const int scale = eBig - kExtendedBias - 63 - 62;
    if (big.negative == small.negative) return Round(big.negative, scale, mBig + mSmall, false);
    const u128 difference = mBig - mSmall;
    if (difference == 0) return Make(false, 0, 0);
    return Round(big.negative, scale, difference, false);
}

SoftExtended SoftExtended::MultiplyGeneral(SoftExtended x, SoftExtended y) {
    Parts a = Unpack(x.Bits());
    Parts b = Unpack(y.Bits());
    const bool negative = a.negative != b.negative;
    if (IsNaNParts(a) || IsNaNParts(b)) return PropagateNaN(a, b);
    if (IsInf(a) || IsInf(b)) {
        if (IsZero(a) || IsZero(b)) return Indefinite();
        return Make(negative, kMaxExponent, kTopBit);
    }
    if (IsZero(a) || IsZero(b)) return Make(negative, 0, 0);
    Normalize(a);
    Normalize(b);
    const u128 product = u128{a.significand} * b.significand;
    const int scale = (a.exponent - kExtendedBias - 63) + (b.exponent - kExtendedBias - 63);
    return Round(negative, scale, product, false);
}

SoftExtended operator/(SoftExtended x, SoftExtended y) {
    Parts a = Unpack(x.Bits());
    Parts b = Unpack(y.Bits());
    const bool negative = a.negative != b.negative;
    if (IsNaNParts(a) || IsNaNParts(b)) return PropagateNaN(a, b);
    if (IsInf(a)) {
        if (IsInf(b)) return Indefinite();
        return Make(negative, kMaxExponent, kTopBit);
    }
    if (IsInf(b)) return Make(negative, 0, 0);
    if (IsZero(b)) {
        if (IsZero(a)) return Indefinite();
        return Make(negative, kMaxExponent, kTopBit);
    }
    if (IsZero(a)) return Make(negative, 0, 0);
    Normalize(a);
    Normalize(b);
    // Both significands have their top bit at 63, so the quotient of a shifted up by 64
    // has 64 or 65 bits; two more and the remainder decide the rounding.
    const u128 numerator = u128{a.significand} << 64;
    u128 quotient = numerator / b.significand;
    u128 remainder = numerator % b.significand;
    remainder <<= 2;
    quotient = (quotient << 2) | (remainder / b.significand);
    remainder %= b.significand;
    const int scale = (a.exponent - b.exponent) - 64 - 2;
    return Round(negative, scale, quotient, remainder != 0);
}

SoftExtended Sqrt(SoftExtended x) {
    Parts a = Unpack(x.Bits());
    if (IsNaNParts(a)) return PropagateNaN(a, a);
    if (IsZero(a)) return x;
    if (a.negative) return Indefinite();
    if (IsInf(a)) return x;
    Normalize(a);
    // value = significand × 2^e; shifting up by 63 or 64 makes the exponent even and
    // puts the root's top bit at 63.
    const int e = a.exponent - kExtendedBias - 63;
    const int shift = ((e - 63) % 2 == 0) ? 63 : 64;
    u128 root, remainder;
    SquareRoot(u128{a.significand} << shift, root, remainder);
    // The root of a number of this format is never exactly halfway between two of them, so
    // above or below half a last place is all there is to know: above when the remainder
    // exceeds the root.
    u128 m = root << 2;
    if (remainder > root) {
        m |= 3;
    } else if (remainder != 0) {
        m |= 1;
    }
    return Round(false, (e - shift) / 2 - 2, m, false);
}

SoftExtended SoftExtended::TruncGeneral(SoftExtended x) {
    const Parts a = Unpack(x.Bits());
    if (IsNaNParts(a)) return PropagateNaN(a, a);
    const int e = a.exponent - kExtendedBias;
    if (a.exponent == kMaxExponent || e >= 63) return x;
    if (e < 0) return Make(a.negative, 0, 0);
    const uint64_t fraction = (uint64_t{1} << (63 - e)) - 1;
    return Make(a.negative, a.exponent, a.significand & ~fraction);
}

SoftExtended Ceil(SoftExtended x) {
    const Parts a = Unpack(x.Bits());
    if (IsNaNParts(a)) return PropagateNaN(a, a);
    const int e = a.exponent - kExtendedBias;
    if (a.exponent == kMaxExponent || e >= 63 || IsZero(a)) return x;
    if (e < 0) return a.negative ? Make(true, 0, 0) : SoftExtended(1);
    const uint64_t fraction = (uint64_t{1} << (63 - e)) - 1;
    if (a.negative || (a.significand & fraction) == 0)
        return Make(a.negative, a.exponent, a.significand & ~fraction);
    const uint64_t whole = (a.significand & ~fraction) + (fraction + 1);
    if (whole == 0) return Make(false, a.exponent + 1, kTopBit);  // carried past the top
    return Make(false, a.exponent, whole);
}

std::partial_ordering SoftExtended::CompareGeneral(SoftExtended x, SoftExtended y) {
    const Parts a = Unpack(x.Bits());
    const Parts b = Unpack(y.Bits());
    if (IsNaNParts(a) || IsNaNParts(b)) return std::partial_ordering::unordered;
    const bool aZero = IsZero(a), bZero = IsZero(b);
    if (aZero && bZero) return std::partial_ordering::equivalent;
    // Magnitudes order as (exponent, significand) pairs.
    const u128 ma = aZero ? 0 : (u128(a.exponent) << 64) | a.significand;
    const u128 mb = bZero ? 0 : (u128(b.exponent) << 64) | b.significand;
    const bool aNeg = a.negative && !aZero, bNeg = b.negative && !bZero;
    if (aNeg != bNeg) return aNeg ? std::partial_ordering::less : std::partial_ordering::greater;
    if (ma == mb) return std::partial_ordering::equivalent;
    const bool aBigger = ma > mb;
    return aBigger != aNeg ? std::partial_ordering::greater : std::partial_ordering::less;
}

namespace {

// Non-negative whole numbers in base 10^9, least significant limb first.
class Decimal {
  public:
    explicit Decimal(uint64_t value) {
        do {
            limbs_.push_back(static_cast<uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }
    void Multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint64_t v = uint64_t{limb} * factor + carry;
            limb = static_cast<uint32_t>(v % kBase);
            carry = v / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }
    std::string Digits() const {
        std::string out = std::to_string(limbs_.back());
        for (size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string part = std::to_string(limbs_[i]);
            out.append(9 - part.size(), '0');
            out += part;
        }
        return out;
    }

  private:
    static constexpr uint64_t kBase = 1000000000;
    std::vector<uint32_t> limbs_;
};

}  // namespace

std::string ExtendedText(ExtendedBits bits, int digits) {
    Parts a = Unpack(bits);
    const std::string sign = a.negative ? "-" : "";
    if (IsNaNParts(a)) return sign + "nan";
    if (IsInf(a)) return sign + "inf";
    if (IsZero(a)) return sign + "0";
    digits = std::max(digits, 1);
    Normalize(a);
    // The value is significand × 2^e exactly: a whole number of decimal digits times a
    // power of ten, significand × 5^-e × 10^e when e is negative.
    int e = a.exponent - kExtendedBias - 63;
    Decimal whole(a.significand);
    int tenPower = 0;
    if (e >= 0) {
        for (; e >= 29; e -= 29) whole.Multiply(uint32_t{1} << 29);
        whole.Multiply(uint32_t{1} << e);
    } else {
        tenPower = e;
        int fives = -e;
        for (; fives >= 13; fives -= 13) whole.Multiply(1220703125);  // 5^13
        uint32_t rest = 1;
        while (fives-- > 0) rest *= 5;
        whole.Multiply(rest);
    }
    std::string all = whole.Digits();
    int exponent10 = static_cast<int>(all.size()) - 1 + tenPower;
    // Rounded to `digits` significant digits, ties to even: the digits beyond are known
    // exactly.
    std::string kept = all.substr(0, std::min<size_t>(all.size(), digits));
    if (all.size() > static_cast<size_t>(digits)) {
        const char next = all[digits];
        const bool restNonzero = all.find_first_not_of('0', digits + 1) != std::string::npos;
        const bool up = next > '5' || (next == '5' && (restNonzero || (kept.back() - '0') % 2));
        if (up) {
            int i = digits - 1;
            while (i >= 0 && kept[i] == '9') kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1');
                kept.pop_back();
                ++exponent10;
            }
        }
    }
    kept.append(digits - kept.size(), '0');

    std::string out = sign;
    const auto trimmed = [](std::string fraction) {
        const size_t end = fraction.find_last_not_of('0');
        return end == std::string::npos ? std::string() : fraction.substr(0, end + 1);
    };
    if (exponent10 < digits && exponent10 >= -4) {
        std::string integer, fraction;
        if (exponent10 >= 0) {
            integer = kept.substr(0, exponent10 + 1);
            fraction = kept.substr(exponent10 + 1);
        } else {
            integer = "0";
            fraction = std::string(-exponent10 - 1, '0') + kept;
        }
        out += integer;
        fraction = trimmed(fraction);
        if (!fraction.empty()) out += "." + fraction;
        return out;
    }
    out += kept.substr(0, 1);
    const std::string fraction = trimmed(kept.substr(1));
    if (!fraction.empty()) out += "." + fraction;
    const int magnitude = exponent10 < 0 ? -exponent10 : exponent10;
    out += exponent10 < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace pekorin
