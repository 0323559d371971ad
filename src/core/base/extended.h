// The 80-bit extended number of the critters' velocities and the player's exact step: a
// sign, a 15-bit exponent and a 64-bit significand with its leading bit written out, with
// the results of the x87 unit at full precision rounding to nearest, ties to even.
//
// Two ways to compute it, picked when the game is built:
//   SoftExtended    integer arithmetic on the significand and exponent; runs the same on
//                   every CPU.
//   NativeExtended  the compiler's long double, where that is this very format (g++ and
//                   clang on x86-64).
// `Extended` is the native one where it exists, unless PEKORIN_SOFT_EXTENDED is defined.
// Both are always checked against each other on x86-64.
//
// Nothing else in the game core may use long double or the maths library: every number
// that must come out the same on every machine goes through here.
#pragma once

#include <bit>
#include <cfloat>
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
#define PEKORIN_HAS_NATIVE_EXTENDED 1
#include <cstring>
#include <limits>
#endif

// A double must be rounded once, to double: never kept in a wider register (as the x87
// unit does on 32-bit x86) and then rounded again.
static_assert(FLT_EVAL_METHOD == 0, "doubles must be computed as doubles");

namespace pekorin {

// The stored form: bit 15 of signExponent is the sign, bits 0-14 the biased exponent.
struct ExtendedBits {
    uint16_t signExponent = 0;
    uint64_t significand = 0;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline constexpr int kExtendedBias = 16383;

class SoftExtended {
    static constexpr uint32_t kSignBit = 0x8000;
    static constexpr uint32_t kExponentMask = 0x7FFF;
    static constexpr uint64_t kTopBit = uint64_t{1} << 63;

  public:
    constexpr SoftExtended() = default;
    constexpr SoftExtended(int32_t value) : SoftExtended(FromInt(value)) {}
    constexpr SoftExtended(double value) : SoftExtended(FromDouble(value)) {}

    static constexpr SoftExtended FromBits(ExtendedBits bits) {
        SoftExtended v;
        v.se_ = bits.signExponent;
        v.sig_ = bits.significand;
        return v;
    }
    constexpr ExtendedBits Bits() const { return {static_cast<uint16_t>(se_), sig_}; }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b); }
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, -b); }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a) {
        a.se_ ^= 0x8000;
        return a;
    }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend bool operator==(SoftExtended a, SoftExtended b) {
        return Compare(a, b) == std::partial_ordering::equivalent;
    }
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
        return Compare(a, b);
    }
    // Against a whole number (a position, a bound), with no conversion: an int and nothing
    // that would be converted to one, so that a double keeps its fraction.
    template <std::same_as<int32_t> Whole>
    friend bool operator==(SoftExtended a, Whole n) {
        return CompareWhole(a, n) == std::partial_ordering::equivalent;
    }
    template <std::same_as<int32_t> Whole>
    friend std::partial_ordering operator<=>(SoftExtended a, Whole n) {
        return CompareWhole(a, n);
    }

    friend SoftExtended Sqrt(SoftExtended a);
    // Towards zero, and up to the next whole number; both keep the sign of a zero result.
    friend SoftExtended Trunc(SoftExtended a) {
        const int e = (a.se_ & kExponentMask) - kExtendedBias;
        if (e < 0) return FromParts(a.se_ & kSignBit, 0);
        if (e < 63) {
            a.sig_ &= ~((uint64_t{1} << (63 - e)) - 1);
            return a;
        }
        return TruncGeneral(a);  // already whole, infinite or NaN
    }
    friend SoftExtended Ceil(SoftExtended a);
    // What is left after the whole part, a - Trunc(a): always exact, so worked out from the
    // bits below the point.
    friend SoftExtended Fraction(SoftExtended a) {
        const uint32_t exponent = a.se_ & kExponentMask;
        if ((a.sig_ & kTopBit) != 0 && exponent - 1 < kExtendedBias + 62) {
            const int e = static_cast<int>(exponent) - kExtendedBias;
            if (e < 0) return a;  // no whole part: a - (±0)
            const uint64_t below = a.sig_ & ((uint64_t{1} << (63 - e)) - 1);
            if (below == 0) return SoftExtended();  // whole: x - x is +0
            const int zeros = std::countl_zero(below);
            return FromParts((a.se_ & kSignBit) | (exponent - zeros), below << zeros);
        }
        if (IsZeroNumber(a)) return SoftExtended();  // (±0) - (±0) is +0
        return a - Trunc(a);
    }
    friend constexpr SoftExtended Abs(SoftExtended a) {
        a.se_ &= 0x7FFF;
        return a;
    }
    // The whole part; INT32_MIN (the unit's "integer indefinite") when it does not fit or
    // there is none.
    int32_t ToInt32() const {
        // NaNs and infinities have the largest exponent, far past 31.
        const int e = (se_ & kExponentMask) - kExtendedBias;
        if (e < 0) return 0;
        if (e >= 32) return INT32_MIN;
        const uint64_t whole = sig_ >> (63 - e);
        if (!(se_ & kSignBit)) return whole > INT32_MAX ? INT32_MIN : static_cast<int32_t>(whole);
        if (whole > uint64_t{1} << 31) return INT32_MIN;
        return static_cast<int32_t>(-static_cast<int64_t>(whole));
    }
    bool IsFinite() const { return (se_ & 0x7FFF) != 0x7FFF; }
    bool IsNaN() const { return !IsFinite() && (sig_ << 1) != 0; }

  private:
    static constexpr SoftExtended FromInt(int32_t value) {
        if (value == 0) return SoftExtended();
        const uint64_t magnitude =
            value < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{value}) : uint64_t(value);
        const int zeros = std::countl_zero(magnitude);
        return FromParts((value < 0 ? 0x8000u : 0u) | (kExtendedBias + 63 - zeros),
                         magnitude << zeros);
    }

    // Every double is exactly an extended number.
    static constexpr SoftExtended FromDouble(double value) {
        // The builtin: the C++ library of older WebAssembly tool chains lacks std::bit_cast.
        const uint64_t bits = __builtin_bit_cast(uint64_t, value);
        const uint32_t sign = (bits >> 63) ? 0x8000 : 0;
        const uint32_t exponent = static_cast<uint32_t>(bits >> 52) & 0x7FF;
        if (exponent - 1 < 0x7FE) {
            // A normal double, as nearly all are: the fraction moves up under the leading
            // bit, which shifting it pushes out the exponent's last bit to make room for.
            return FromParts(sign | (exponent - 1023 + kExtendedBias), (bits << 11) | kTopBit);
        }
        const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            // Loading a NaN quiets it.
            uint64_t significand = kTopBit | (fraction << 11);
            if (fraction != 0) significand |= uint64_t{1} << 62;
            return FromParts(sign | 0x7FFF, significand);
        }
        if (fraction == 0) return FromParts(sign, 0);
        const int zeros = std::countl_zero(fraction);
        // fraction × 2^-1074 with its top bit moved to bit 63.
        return FromParts(sign | (kExtendedBias - 1074 + 63 - zeros), fraction << zeros);
    }

    static constexpr SoftExtended FromParts(uint32_t signExponent, uint64_t significand) {
        SoftExtended v;
        v.se_ = signExponent;
        v.sig_ = significand;
        return v;
    }

    // The game's numbers are nearly all ordinary: normal, of everyday size, of a few whole
    // numbers at most. Those are worked out here, inline and with 64-bit words only, and
    // everything else (zeros met with NaNs, denormals, infinities, results near either end
    // of the range) goes to the general routines in extended.cpp, which the fast paths must
    // agree with bit for bit.

    // Two normal numbers (biased exponent 1 to 0x7FFE, the leading bit written out) with two
    // binary orders of magnitude of room above each, so that neither a carry nor rounding up
    // can reach the infinities.
    static constexpr bool AreRoomyNormals(SoftExtended a, SoftExtended b) {
        return (a.sig_ & b.sig_ & kTopBit) != 0 && (a.se_ & kExponentMask) - 1 < 0x7FFC &&
               (b.se_ & kExponentMask) - 1 < 0x7FFC;
    }
    static constexpr bool IsZeroNumber(SoftExtended a) {
        return (a.se_ & kExponentMask) == 0 && a.sig_ == 0;
    }

    // Rounds a significand followed by `fraction` (its bits below the last place, the first
    // worth half a place) to nearest, ties to even; a carry out of the top raises the
    // exponent.
    static constexpr void RoundUpIfNeeded(uint64_t& significand, int& exponent, uint64_t fraction) {
        if (fraction > kTopBit || (fraction == kTopBit && (significand & 1) != 0)) {
            if (++significand == 0) {
                significand = kTopBit;
                ++exponent;
            }
        }
    }

    static SoftExtended Add(SoftExtended a, SoftExtended b) {
        if (AreRoomyNormals(a, b)) return AddNormal(a, b);
        // A velocity stopped dead or a whole part of nothing: common, and exact. Two zeros
        // give -0 only when both are -0.
        if (IsZeroNumber(b) && a.IsFinite())
            return IsZeroNumber(a) ? FromParts(a.se_ & b.se_, 0) : a;
        if (IsZeroNumber(a) && b.IsFinite()) return b;
        return AddGeneral(a, b);
    }

    static SoftExtended AddNormal(SoftExtended a, SoftExtended b) {
        const SoftExtended x = a, y = b;
        // a takes the larger magnitude, whose sign the result has.
        if ((b.se_ & kExponentMask) > (a.se_ & kExponentMask) ||
            ((b.se_ & kExponentMask) == (a.se_ & kExponentMask) && b.sig_ > a.sig_)) {
            a = y;
            b = x;
        }
        int exponent = a.se_ & kExponentMask;
        const int shift = exponent - (b.se_ & kExponentMask);
        // The bits of b shifted out stay below in a second word, so the sum or difference is
        // exact in the two words. Beyond 63 places apart, rounding needs more care.
        if (shift > 63) return AddGeneral(x, y);
        const uint64_t bHigh = b.sig_ >> shift;
        const uint64_t bLow = (b.sig_ << (63 - shift)) << 1;
        uint64_t high, low;
        if ((a.se_ ^ b.se_) & kSignBit) {
            low = 0 - bLow;
            high = a.sig_ - bHigh - (bLow != 0 ? 1 : 0);
            if (high == 0) {
                // Only numbers at most one place apart cancel this far.
                if (low == 0) return SoftExtended();  // x - x is +0
                high = low;
                low = 0;
                exponent -= 64;
            }
            const int zeros = std::countl_zero(high);
            if (zeros != 0) {
                // Only numbers at most one place apart lose more than one bit, and then low
                // holds at most one, which moves up exactly.
                high = (high << zeros) | (low >> (64 - zeros));
                low <<= zeros;
                exponent -= zeros;
            }
            if (exponent < 1) return AddGeneral(x, y);  // a denormal, or nearly
        } else {
            high = a.sig_ + bHigh;
            low = bLow;
            if (high < bHigh) {
                // Carried into a new top bit: one more bit goes below, and the one shifted
                // out of low counts only as a nonzero remainder.
                low = (low >> 1) | (high << 63) | (low & 1);
                high = (high >> 1) | kTopBit;
                ++exponent;
            }
        }
        RoundUpIfNeeded(high, exponent, low);
        return FromParts((a.se_ & kSignBit) | exponent, high);
    }

    static SoftExtended Multiply(SoftExtended a, SoftExtended b) {
        if (AreRoomyNormals(a, b)) {
            // The product of two 64-bit significands with their top bits set has its top bit
            // at 127 or 126: the high word and one bit more are the result, the rest decides
            // the rounding.
            int exponent = (a.se_ & kExponentMask) + (b.se_ & kExponentMask) - kExtendedBias;
            if (exponent >= 1 && exponent < 0x7FFD) {
                uint64_t high, low;
                MultiplyWords(a.sig_, b.sig_, high, low);
                if (high & kTopBit) {
                    ++exponent;
                } else {
                    high = (high << 1) | (low >> 63);
                    low <<= 1;
                }
                RoundUpIfNeeded(high, exponent, low);
                const uint32_t sign = (a.se_ ^ b.se_) & kSignBit;
                return FromParts(sign | exponent, high);
            }
        }
        if ((IsZeroNumber(a) && b.IsFinite()) || (IsZeroNumber(b) && a.IsFinite()))
            return FromParts((a.se_ ^ b.se_) & kSignBit, 0);
        return MultiplyGeneral(a, b);
    }

    // The full 128-bit product of two 64-bit words. Every compiler the game is built with has
    // the 128-bit integer, as extended.cpp relies on too: one instruction or two on 64-bit
    // CPUs, a library call on WebAssembly.
    static void MultiplyWords(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        high = static_cast<uint64_t>(product >> 64);
        low = static_cast<uint64_t>(product);
    }

    static std::partial_ordering Compare(SoftExtended a, SoftExtended b) {
        if ((a.se_ & kExponentMask) == kExponentMask || (b.se_ & kExponentMask) == kExponentMask)
            return CompareGeneral(a, b);  // NaNs and infinities
        const bool aNegative = (a.se_ & kSignBit) != 0;
        if ((a.se_ ^ b.se_) & kSignBit) {
            // Opposite signs: apart from two zeros, the negative one is the smaller.
            if (((a.se_ | b.se_) & kExponentMask) == 0 && (a.sig_ | b.sig_) == 0)
                return std::partial_ordering::equivalent;
            return aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        // Magnitudes order as (exponent, significand) pairs, denormals and zeros included;
        // with the signs alike, the whole sign-and-exponent word orders as the exponent.
        if (a.se_ == b.se_ && a.sig_ == b.sig_) return std::partial_ordering::equivalent;
        const bool aSmaller = a.se_ < b.se_ || (a.se_ == b.se_ && a.sig_ < b.sig_);
        return aSmaller != aNegative ? std::partial_ordering::less : std::partial_ordering::greater;
    }

    // A whole number is exactly an extended number, so the order is the exact one. A normal
    // number lies in [w, w + 1) above zero and in (w - 1, w] below, w its whole part with
    // its sign; only whether it has a fraction is needed besides.
    // (A constant whole number is converted as the program is built, and then the plain
    // comparison is the shorter.)
    static std::partial_ordering CompareWhole(SoftExtended a, int32_t n) {
        if (__builtin_constant_p(n)) return Compare(a, FromInt(n));
        const uint32_t exponent = a.se_ & kExponentMask;
        if ((a.sig_ & kTopBit) == 0 || exponent - 1 >= kExtendedBias + 62)
            return Compare(a, FromInt(n));  // zeros, denormals, huge numbers, NaNs
        const int e = static_cast<int>(exponent) - kExtendedBias;
        const bool negative = (a.se_ & kSignBit) != 0;
        int64_t whole = 0;
        bool fraction = true;
        if (e >= 0) {
            const uint64_t magnitude = a.sig_ >> (63 - e);
            fraction = ((a.sig_ << e) << 1) != 0;
            whole = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        }
        if (whole < n) return std::partial_ordering::less;
        if (whole > n) return std::partial_ordering::greater;
        if (!fraction) return std::partial_ordering::equivalent;
        return negative ? std::partial_ordering::less : std::partial_ordering::greater;
    }

    // Every case, for the operands the fast paths hand on. Marked cold so that the compiler
    // lays the fast paths out straight and keeps their values in registers.
    [[gnu::cold]] static SoftExtended AddGeneral(SoftExtended a, SoftExtended b);
    [[gnu::cold]] static SoftExtended MultiplyGeneral(SoftExtended a, SoftExtended b);
    [[gnu::cold]] static std::partial_ordering CompareGeneral(SoftExtended a, SoftExtended b);
    [[gnu::cold]] static SoftExtended TruncGeneral(SoftExtended a);

    uint64_t sig_ = 0;
    // The stored form's sign and exponent, in a full word: the sums and tests of 16-bit
    // halves cost the inline paths an extension at every step on most CPUs.
    uint32_t se_ = 0;
};

// The shortest text with `digits` significant digits that printf's "%.<digits>Lg" gives for
// this value on x86-64, computed from the bits alone so that every machine writes the same.
std::string ExtendedText(ExtendedBits bits, int digits);

#ifdef PEKORIN_HAS_NATIVE_EXTENDED
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381 &&
                  std::numeric_limits<long double>::has_denorm == std::denorm_present,
              "long double must be the x87 80-bit format");

class NativeExtended {
  public:
    constexpr NativeExtended() = default;
    constexpr NativeExtended(int32_t value) : v_(value) {}
    constexpr NativeExtended(double value) : v_(value) {}

    static NativeExtended FromBits(ExtendedBits bits) {
        NativeExtended v;
        std::memcpy(&v.v_, &bits.significand, 8);
        std::memcpy(reinterpret_cast<char*>(&v.v_) + 8, &bits.signExponent, 2);
        return v;
    }
    ExtendedBits Bits() const {
        ExtendedBits bits;
        std::memcpy(&bits.significand, &v_, 8);
        std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&v_) + 8, 2);
        return bits;
    }
    static constexpr NativeExtended FromLongDouble(long double value) {
        NativeExtended v;
        v.v_ = value;
        return v;
    }
    constexpr long double ToLongDouble() const { return v_; }

    friend NativeExtended operator+(NativeExtended a, NativeExtended b) { return W(a.v_ + b.v_); }
    friend NativeExtended operator-(NativeExtended a, NativeExtended b) { return W(a.v_ - b.v_); }
    friend NativeExtended operator*(NativeExtended a, NativeExtended b) { return W(a.v_ * b.v_); }
    friend NativeExtended operator/(NativeExtended a, NativeExtended b) { return W(a.v_ / b.v_); }
    friend NativeExtended operator-(NativeExtended a) { return W(-a.v_); }
    NativeExtended& operator+=(NativeExtended b) { return *this = *this + b; }
    NativeExtended& operator-=(NativeExtended b) { return *this = *this - b; }
    NativeExtended& operator*=(NativeExtended b) { return *this = *this * b; }
    NativeExtended& operator/=(NativeExtended b) { return *this = *this / b; }
    friend bool operator==(NativeExtended a, NativeExtended b) { return a.v_ == b.v_; }
    friend std::partial_ordering operator<=>(NativeExtended a, NativeExtended b) {
        return a.v_ <=> b.v_;
    }

    friend NativeExtended Sqrt(NativeExtended a) { return W(__builtin_sqrtl(a.v_)); }
    friend NativeExtended Trunc(NativeExtended a) { return W(__builtin_truncl(a.v_)); }
    friend NativeExtended Ceil(NativeExtended a) { return W(__builtin_ceill(a.v_)); }
    friend NativeExtended Fraction(NativeExtended a) { return W(a.v_ - __builtin_truncl(a.v_)); }
    friend NativeExtended Abs(NativeExtended a) { return W(__builtin_fabsl(a.v_)); }
    int32_t ToInt32() const {
        // The unit's conversion, written out: the cast alone is undefined out of range.
        if (!(v_ > -2147483649.0L && v_ < 2147483648.0L)) return INT32_MIN;
        return static_cast<int32_t>(v_);
    }
    bool IsFinite() const { return __builtin_isfinite(v_); }
    bool IsNaN() const { return __builtin_isnan(v_); }

  private:
    static constexpr NativeExtended W(long double value) { return FromLongDouble(value); }
    long double v_ = 0.0L;
};
#endif

#if defined(PEKORIN_HAS_NATIVE_EXTENDED) && !defined(PEKORIN_SOFT_EXTENDED)
using Extended = NativeExtended;
#else
using Extended = SoftExtended;
#endif

}  // namespace pekorin
