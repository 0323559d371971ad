// The portable extended number against the x86-64 floating-point unit, bit for bit: a table
// of the cases where rounding is easy to get wrong, then millions of random operands for
// every operation. PEKORIN_EXTENDED_OPS sets how many (the long run sets a billion).
#include "base/extended.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "case_names.h"

namespace pekorin {
namespace {

#ifdef PEKORIN_HAS_NATIVE_EXTENDED

using Native = long double;

// Takes the sign and exponent word and the significand out through NativeExtended, so the tests
// compare those fields and not the raw memory of a long double, whose padding bytes mean nothing.
ExtendedBits BitsOf(Native v) {
    return NativeExtended::FromLongDouble(v).Bits();
}
Native NativeOf(ExtendedBits b) {
    return NativeExtended::FromBits(b).ToLongDouble();
}
// Goes by the bits rather than by a SoftExtended constructor for int or double, so a mistake in
// those conversions cannot disturb the tests of the arithmetic.
SoftExtended SoftOf(Native v) {
    return SoftExtended::FromBits(BitsOf(v));
}

// Prints the pattern and then its value, as in 3FFF:8000000000000000 (1). The decimal part needs
// at most about 29 characters at 21 digits, so the text fits in 80.
std::string Show(ExtendedBits b) {
    char text[80];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64 " (%.21Lg)", b.signExponent, b.significand,
                  NativeOf(b));
    return text;
}

// Random operands that reach every corner: mostly near one, sometimes anywhere, denormals,
// infinities, NaNs, few-bit significands that make ties, and pairs close in size.
class Operands {
  public:
    explicit Operands(uint64_t seed) : state_(seed) {}

    // One step of SplitMix64: the state moves on by an odd constant, so it goes through all 2^64
    // values before it repeats, and the shifts and wrapping multiplications scatter its bits.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

    // One draw settles the shape through separate bits: bit 0 the sign, bits 1 to 6 the kind, bits
    // 8 to 12 how the significand is thinned or filled. Of the 64 kinds, 52 give everyday sizes. A
    // second draw supplies the significand, and later ones the shifts and the exponent.
    ExtendedBits Any() {
        const uint64_t r = Next();
        const uint16_t sign = (r & 1) ? 0x8000 : 0;
        const unsigned kind = (r >> 1) % 64;
        uint64_t sig = Next();
        // A shift of 60, for example, leaves only the top four bits. Short significands often give
        // results exactly halfway between two numbers, which random 64-bit ones seldom do. The
        // count stays below 64 because a wider shift is undefined.
        if ((r >> 8) % 4 == 0) sig &= ~uint64_t{0} << (Next() % 64);   // few low bits
        if ((r >> 10) % 8 == 0) sig |= ~uint64_t{0} >> (Next() % 64);  // a run of ones
        int exponent;
        if (kind == 0) return {sign, 0};                                           // zero
        if (kind == 1) return {static_cast<uint16_t>(sign | 0x7FFF), 1ull << 63};  // infinity
        if (kind == 2) {  // NaN, quiet or not
            sig |= 1ull << 63;
            // With nothing set below the leading bit the pattern would be an infinity, so the
            // lowest bit is set to keep it a NaN.
            if ((sig << 1) == 0) sig |= 1;
            return {static_cast<uint16_t>(sign | 0x7FFF), sig};
        }
        if (kind == 3) return {sign, sig >> 1};  // denormal
        if (kind < 8) {
            exponent = static_cast<int>(1 + Next() % 0x7FFE);  // anywhere
        } else if (kind < 10) {
            exponent = static_cast<int>(1 + Next() % 70);  // near the denormals
        } else if (kind < 12) {
            exponent = static_cast<int>(0x7FFE - Next() % 70);  // near overflow
        } else {
            exponent = kExtendedBias + static_cast<int>(Next() % 80) - 40;  // everyday sizes
        }
        // The extended format stores the leading one of a normal number, and the random
        // significand may lack it. The hardware treats a nonzero exponent without that bit as an
        // invalid operand.
        return {static_cast<uint16_t>(sign | exponent), sig | (1ull << 63)};
    }

    // A second operand: often within a few binary places of the first, so that additions
    // cancel and products round across powers of two.
    ExtendedBits Near(ExtendedBits a) {
        const uint64_t r = Next();
        // Half the time the second operand is independent. It has to be when the first is a zero,
        // denormal, infinity or NaN, since moving the exponent field of those would not give a
        // number of similar size.
        if (r % 2 == 0 || (a.signExponent & 0x7FFF) == 0x7FFF || (a.signExponent & 0x7FFF) == 0)
            return Any();
        const int exponent = (a.signExponent & 0x7FFF) + static_cast<int>((r >> 8) % 9) - 4;
        // Near the ends of the range the moved field can leave the normal numbers: 2 moved by -4
        // gives -2.
        if (exponent < 1 || exponent > 0x7FFE) return Any();
        uint64_t sig = a.significand;
        // About half of these keep the first significand, which with equal exponents and opposite
        // signs cancels to zero on addition. In the others a shift of 60 touches only the last
        // four bits, so nearly everything cancels.
        if ((r >> 16) % 2) sig ^= Next() >> (Next() % 64);
        const uint16_t sign = (r >> 20) % 2 ? 0x8000 : 0;
        return {static_cast<uint16_t>(sign | exponent), sig | (1ull << 63)};
    }

  private:
    uint64_t state_;
};

uint64_t OperationCount() {
    if (const char* text = std::getenv("PEKORIN_EXTENDED_OPS")) return std::strtoull(text, 0, 10);
#ifdef NDEBUG
    return 10'000'000;
#else
    return 300'000;  // the sanitizer build runs tens of times slower
#endif
}

// NaNs agree when both are NaNs: which of their payloads comes out is the hardware's own
// business, and no rule of the game can tell.
bool Same(ExtendedBits soft, ExtendedBits hard) {
    // The leading bit is shifted out first; otherwise an infinity, whose only set significand bit
    // is that one, would count as a NaN.
    const auto nan = [](ExtendedBits b) {
        return (b.signExponent & 0x7FFF) == 0x7FFF && (b.significand << 1) != 0;
    };
    if (nan(soft) || nan(hard)) return nan(soft) && nan(hard);
    // Compares patterns and not values, so a zero with the wrong sign counts as a difference.
    return soft == hard;
}

// ---- two-operand operations ----

struct Binary {
    const char* name;
    SoftExtended (*soft)(SoftExtended, SoftExtended);
    Native (*hard)(Native, Native);
};
std::string Name(const Binary& b) {
    return b.name;
}

const Binary kBinaries[] = {
    {"Add", [](SoftExtended a, SoftExtended b) { return a + b; },
     [](Native a, Native b) { return a + b; }},
    {"Subtract", [](SoftExtended a, SoftExtended b) { return a - b; },
     [](Native a, Native b) { return a - b; }},
    {"Multiply", [](SoftExtended a, SoftExtended b) { return a * b; },
     [](Native a, Native b) { return a * b; }},
    {"Divide", [](SoftExtended a, SoftExtended b) { return a / b; },
     [](Native a, Native b) { return a / b; }},
};

class ExtendedBinary : public ::testing::TestWithParam<Binary> {};

TEST_P(ExtendedBinary, EdgeCasesGiveTheHardwaresBits) {
    const Binary& op = GetParam();
    const Native max = std::numeric_limits<Native>::max();
    const Native least = std::numeric_limits<Native>::min();
    const Native tiny = std::numeric_limits<Native>::denorm_min();
    const Native inf = std::numeric_limits<Native>::infinity();
    // The step between numbers halves just below 1, so 1 - ulp / 2 is the next number down while 1
    // + ulp is the next one up.
    const Native ulp = std::numeric_limits<Native>::epsilon();  // one last place at 1
    // The table is crossed with itself, so each pair also comes in the other order, and 0 / 0,
    // infinity minus infinity and zero times infinity all occur. 3 * tiny times 0.5 is one and a
    // half of the smallest steps, a tie that goes to the even 2 * tiny.
    const Native values[] = {
        0.0L,
        -0.0L,
        1.0L,
        -1.0L,
        2.0L,
        3.0L,
        0.5L,
        0.1L,
        -0.7L,
        1.0L + ulp,
        1.0L - ulp / 2,
        1.0L + ulp / 2 * 3,  // a tie when halved or added to one
        max,
        -max,
        least,
        -least,
        tiny,
        -tiny,
        least - tiny,
        3 * tiny,
        inf,
        -inf,
        std::numeric_limits<Native>::quiet_NaN(),
        4294967295.0L,
        18446744073709551615.0L,
        0.707L,
        0.71L,
        0.95L,
        1.6L,
        2147483648.0L,
        -2147483649.0L,
        1e4000L,
        1e-4000L,
    };
    for (const Native a : values) {
        for (const Native b : values) {
            const ExtendedBits soft = op.soft(SoftOf(a), SoftOf(b)).Bits();
            const ExtendedBits hard = BitsOf(op.hard(a, b));
            EXPECT_TRUE(Same(soft, hard))
                << Show(BitsOf(a)) << " " << op.name << " " << Show(BitsOf(b)) << ": soft "
                << Show(soft) << ", hardware " << Show(hard);
        }
    }
}

TEST_P(ExtendedBinary, RandomOperandsGiveTheHardwaresBits) {
    const Binary& op = GetParam();
    Operands random(0x5EED0000 + std::hash<std::string>{}(op.name));
    const uint64_t count = OperationCount();
    int failures = 0;
    // Stops after ten failures: ADD_FAILURE does not end the test, and a broken operation could
    // otherwise print millions of lines.
    for (uint64_t i = 0; i < count && failures < 10; ++i) {
        const ExtendedBits a = random.Any();
        const ExtendedBits b = random.Near(a);
        const ExtendedBits soft =
            op.soft(SoftExtended::FromBits(a), SoftExtended::FromBits(b)).Bits();
        const ExtendedBits hard = BitsOf(op.hard(NativeOf(a), NativeOf(b)));
        if (Same(soft, hard)) continue;
        ++failures;
        ADD_FAILURE() << Show(a) << " " << op.name << " " << Show(b) << ": soft " << Show(soft)
                      << ", hardware " << Show(hard);
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ExtendedBinary, ::testing::ValuesIn(kBinaries),
                         testing::CaseName());

// ---- one-operand operations and comparisons ----

struct Unary {
    const char* name;
    SoftExtended (*soft)(SoftExtended);
    Native (*hard)(Native);
};
std::string Name(const Unary& u) {
    return u.name;
}

// Fraction is held to a - trunc(a), so a negative whole number must give plus zero (-2 minus -2)
// and an infinity must give a NaN. Negate must flip the sign of a zero too, which subtracting from
// zero would not do: 0 - 0 is plus zero.
const Unary kUnaries[] = {
    {"Sqrt", [](SoftExtended a) { return Sqrt(a); }, [](Native a) { return std::sqrt(a); }},
    {"Trunc", [](SoftExtended a) { return Trunc(a); }, [](Native a) { return std::trunc(a); }},
    {"Ceil", [](SoftExtended a) { return Ceil(a); }, [](Native a) { return std::ceil(a); }},
    {"Abs", [](SoftExtended a) { return Abs(a); }, [](Native a) { return std::fabs(a); }},
    {"Fraction", [](SoftExtended a) { return Fraction(a); },
     [](Native a) { return a - std::trunc(a); }},
    {"Negate", [](SoftExtended a) { return -a; }, [](Native a) { return -a; }},
};

class ExtendedUnary : public ::testing::TestWithParam<Unary> {};

TEST_P(ExtendedUnary, EdgeCasesGiveTheHardwaresBits) {
    const Unary& op = GetParam();
    const Native ulp = std::numeric_limits<Native>::epsilon();
    // 4503599627370495.5 is 2^52 - 0.5: Trunc must drop the half and Ceil must go up to 2^52,
    // while for the negative one both give -4503599627370495. With one added to or taken from its
    // square, 12345678 must not come out as the root.
    const Native values[] = {
        0.0L, -0.0L, 0.25L, -0.5L, 0.5L, 1.0L, -1.0L, 1.5L, -1.5L, 2.0L, 4.0L, 9.0L, 49.0L,
        1.0L - ulp / 2, 1.0L + ulp, -1.0L - ulp,
        // Exact squares and their neighbours, where a root just misses a whole number.
        12345678.0L * 12345678.0L, 12345678.0L * 12345678.0L + 1, 12345678.0L * 12345678.0L - 1,
        4294967295.0L * 4294967295.0L, 9223372036854775807.0L, 18446744073709551615.0L,
        4503599627370495.5L, -4503599627370495.5L, 1e30L, -1e30L, 0.999999L, -0.999999L,
        std::numeric_limits<Native>::max(), std::numeric_limits<Native>::min(),
        std::numeric_limits<Native>::denorm_min(), -std::numeric_limits<Native>::denorm_min(),
        std::numeric_limits<Native>::infinity(), -std::numeric_limits<Native>::infinity(),
        std::numeric_limits<Native>::quiet_NaN(), 2.0L, 3.0L, 5.0L, 800.0L, 1640.0L};
    for (const Native a : values) {
        const ExtendedBits soft = op.soft(SoftOf(a)).Bits();
        const ExtendedBits hard = BitsOf(op.hard(a));
        EXPECT_TRUE(Same(soft, hard)) << op.name << " " << Show(BitsOf(a)) << ": soft "
                                      << Show(soft) << ", hardware " << Show(hard);
    }
    // The roots of every whole number the player's step can hold.
    for (int32_t n = 0; n < 20000 && op.name == std::string("Sqrt"); ++n)
        ASSERT_EQ(Sqrt(SoftExtended(n)).Bits(), BitsOf(std::sqrt(static_cast<Native>(n)))) << n;
}

TEST_P(ExtendedUnary, RandomOperandsGiveTheHardwaresBits) {
    const Unary& op = GetParam();
    Operands random(0x0DD5EED + std::hash<std::string>{}(op.name));
    const uint64_t count = OperationCount();
    int failures = 0;
    for (uint64_t i = 0; i < count && failures < 10; ++i) {
        // Not const, because the operations other than Sqrt rewrite about half of their finite
        // operands below. The sign stays, the exponent becomes -2 to 65, and the leading bit is
        // set because a zero or denormal given a nonzero exponent needs it.
        ExtendedBits a = random.Any();
        // The whole-number operations only do something between 2^-1 and 2^64.
        if (op.name != std::string("Sqrt") && (a.signExponent & 0x7FFF) != 0x7FFF &&
            random.Next() % 2)
            a = {static_cast<uint16_t>((a.signExponent & 0x8000) |
                                       (kExtendedBias - 2 + random.Next() % 68)),
                 a.significand | (1ull << 63)};
        const ExtendedBits soft = op.soft(SoftExtended::FromBits(a)).Bits();
        const ExtendedBits hard = BitsOf(op.hard(NativeOf(a)));
        if (Same(soft, hard)) continue;
        ++failures;
        ADD_FAILURE() << op.name << " " << Show(a) << ": soft " << Show(soft) << ", hardware "
                      << Show(hard);
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ExtendedUnary, ::testing::ValuesIn(kUnaries),
                         testing::CaseName());

TEST(ExtendedCompare, RandomOperandsOrderAsTheHardwareOrdersThem) {
    Operands random(0xC0C0);
    const uint64_t count = OperationCount();
    int failures = 0;
    for (uint64_t i = 0; i < count && failures < 10; ++i) {
        const ExtendedBits a = random.Any();
        // One time in eight the value meets itself, because two random patterns are seldom equal.
        // A NaN drawn here must still come out unequal to itself.
        const ExtendedBits b = random.Next() % 8 ? random.Near(a) : ExtendedBits{a};
        const SoftExtended sa = SoftExtended::FromBits(a), sb = SoftExtended::FromBits(b);
        const Native ha = NativeOf(a), hb = NativeOf(b);
        if ((sa < sb) == (ha < hb) && (sa == sb) == (ha == hb) && (sa > sb) == (ha > hb) &&
            (sa <= sb) == (ha <= hb) && (sa != sb) == (ha != hb))
            continue;
        ++failures;
        ADD_FAILURE() << Show(a) << " against " << Show(b);
    }
    // Zeros of either sign are equal; a NaN equals nothing, itself included.
    EXPECT_TRUE(SoftExtended(0) == -SoftExtended(0));
    const SoftExtended nan = SoftOf(std::numeric_limits<Native>::quiet_NaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    // With a NaN both < and >= are false, so >= cannot be written as the opposite of <.
    EXPECT_FALSE(nan < SoftExtended(1) || nan >= SoftExtended(1));
}

// Against whole numbers the comparisons take their own path: every operand against whole
// numbers at and around its own whole part, the ends of the int range and random ones.
TEST(ExtendedCompare, AgainstWholeNumbersAsTheHardwareCompares) {
    Operands random(0x1E7E);
    const uint64_t count = OperationCount();
    int failures = 0;
    for (uint64_t i = 0; i < count && failures < 10; ++i) {
        // The exponents set below run from -3 to 36 and so go past the 2^31 end of the int range.
        // Zeros and denormals lack the leading bit and are left alone; an infinity or NaN has it
        // and may become an ordinary number.
        ExtendedBits a = random.Any();
        // Mostly numbers a critter's position is compared with: a few whole units.
        if (random.Next() % 2 && (a.significand >> 63) != 0)
            a.signExponent = static_cast<uint16_t>((a.signExponent & 0x8000) |
                                                   (kExtendedBias - 3 + random.Next() % 40));
        const SoftExtended sa = SoftExtended::FromBits(a);
        const Native ha = NativeOf(a);
        // Taken from the native type so that a wrong soft ToInt32 cannot steer the test. A NaN or
        // a value outside the int range gives INT32_MIN.
        const int32_t own = NativeExtended::FromLongDouble(ha).ToInt32();
        const int32_t around = static_cast<int32_t>(random.Next() % 5) - 2;
        int32_t n = own;
        // The margin of 2 keeps the sum inside int32_t, since signed overflow is undefined:
        // INT32_MAX - 1 plus 2 would not fit.
        if (own > INT32_MIN + 2 && own < INT32_MAX - 2) n = own + around;
        switch (random.Next() % 8) {
            case 0:
                n = static_cast<int32_t>(random.Next());
                break;
            case 1:
                n = random.Next() % 2 ? INT32_MIN : INT32_MAX;
                break;
            case 2:
                n = 0;
                break;
            default:
                break;
        }
        const Native hn = n;
        // The whole number is also tried on the left, where < and > trade places; a mix-up in
        // those forms would not show with it on the right alone.
        if ((sa < n) == (ha < hn) && (sa == n) == (ha == hn) && (sa > n) == (ha > hn) &&
            (sa <= n) == (ha <= hn) && (sa >= n) == (ha >= hn) && (sa != n) == (ha != hn) &&
            (n < sa) == (hn < ha) && (n == sa) == (hn == ha) && (n > sa) == (hn > ha) &&
            (n <= sa) == (hn <= ha) && (n >= sa) == (hn >= ha))
            continue;
        ++failures;
        ADD_FAILURE() << Show(a) << " against " << n;
    }
    // A double is compared as itself, never cut to a whole number first.
    EXPECT_TRUE(SoftExtended(1) < 1.5);
    EXPECT_FALSE(SoftExtended(1.25) == 1);
}

// ---- conversions and the printed text ----

TEST(ExtendedConvert, WholeNumbersAndDoublesComeInExactly) {
    Operands random(0xD0B1E);
    const uint64_t count = OperationCount();
    const int32_t ints[] = {0, 1, -1, 7, -32, INT32_MAX, INT32_MIN, INT32_MIN + 1, 1 << 30};
    for (const int32_t n : ints)
        EXPECT_EQ(SoftExtended(n).Bits(), BitsOf(static_cast<Native>(n))) << n;
    // The double's denormals are normal numbers in the wider exponent range of the extended
    // format, so their leading zeros must be shifted out and the exponent lowered to match.
    const double doubles[] = {0.0,
                              -0.0,
                              4.2,
                              -3.5,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min() * 12345,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (const double d : doubles)
        EXPECT_EQ(SoftExtended(d).Bits(), BitsOf(static_cast<Native>(d))) << d;
    EXPECT_TRUE(SoftExtended(std::numeric_limits<double>::quiet_NaN()).IsNaN());
    int failures = 0;
    for (uint64_t i = 0; i < count && failures < 10; ++i) {
        const uint64_t r = random.Next();
        const int32_t n = static_cast<int32_t>(r >> (r % 32));
        double d = std::bit_cast<double>(random.Next());
        // This loop compares bits directly, without Same, so a NaN is swapped for an ordinary
        // number.
        if (std::isnan(d)) d = 1.0;
        if (SoftExtended(n).Bits() == BitsOf(static_cast<Native>(n)) &&
            SoftExtended(d).Bits() == BitsOf(static_cast<Native>(d)))
            continue;
        ++failures;
        ADD_FAILURE() << n << " or " << d;
    }
}

// What counts is the value after cutting towards zero: 2147483647.9 still fits as INT32_MAX, and
// -2147483648.9 gives INT32_MIN as a true result. For 2147483648.0 the same INT32_MIN means that
// the value did not fit, so the number alone does not tell the two apart.
TEST(ExtendedConvert, WholePartFitsAnInt32OrIsTheIndefiniteValue) {
    const struct {
        Native value;
        int32_t whole;
    } cases[] = {
        {0.0L, 0},
        {-0.9L, 0},
        {2.999L, 2},
        {-2.999L, -2},
        {2147483647.9L, INT32_MAX},
        {-2147483648.9L, INT32_MIN},
        {2147483648.0L, INT32_MIN},
        {-2147483649.0L, INT32_MIN},
        {1e300L, INT32_MIN},
        {std::numeric_limits<Native>::infinity(), INT32_MIN},
        {std::numeric_limits<Native>::quiet_NaN(), INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SoftOf(c.value).ToInt32(), c.whole) << Show(BitsOf(c.value));
        // The native type is held to the same table because the whole-number comparison test takes
        // its operand's whole part from it.
        EXPECT_EQ(NativeExtended::FromLongDouble(c.value).ToInt32(), c.whole)
            << Show(BitsOf(c.value));
    }
}

// The game's decimal constants are the quotients of two whole numbers, which rounding makes
// the extended number nearest to each.
TEST(ExtendedConvert, DecimalConstantsAreTheNearestExtendedNumbers) {
    // Whole numbers of this size are exact, so the division rounds just once, as the compiler does
    // for the literal. Starting from the double 0.707 would keep an error made at 53 bits.
    const struct {
        int32_t numerator, denominator;
        Native literal;
    } cases[] = {{707, 1000, 0.707L}, {71, 100, 0.71L}, {95, 100, 0.95L},
                 {4, 10, 0.4L},       {7, 10, 0.7L},    {6, 10, 0.6L},
                 {8, 10, 0.8L},       {15, 10, 1.5L},   {16, 10, 1.6L}};
    for (const auto& c : cases) {
        const SoftExtended soft = SoftExtended(c.numerator) / SoftExtended(c.denominator);
        EXPECT_EQ(soft.Bits(), BitsOf(c.literal)) << c.numerator << "/" << c.denominator;
    }
}

TEST(ExtendedText, PrintsAsPrintfDoes) {
    Operands random(0x7E47);
    // %g turns to exponent form below 1e-4 and from 10 to the power of the digit count, and it
    // decides after rounding. So 0.99999e-4 to 3 digits prints as 0.0001 but to 17 digits stays in
    // exponent form, and 1e21 to 21 digits prints as 1e+21.
    const Native values[] = {0.0L,
                             -0.0L,
                             1.0L,
                             -2.5L,
                             0.1L,
                             123456789012345678901.0L,
                             1e21L,
                             999999999999999999999.5L,
                             1e-4L,
                             0.99999e-4L,
                             0.707L,
                             1.0L / 3,
                             std::numeric_limits<Native>::max(),
                             std::numeric_limits<Native>::min(),
                             std::numeric_limits<Native>::denorm_min(),
                             std::numeric_limits<Native>::infinity(),
                             -std::numeric_limits<Native>::infinity()};
    const auto check = [](Native v, int digits) {
        char expected[8000];
        std::snprintf(expected, sizeof expected, "%.*Lg", digits, v);
        return ExtendedText(BitsOf(v), digits) == expected
                   ? std::string()
                   : Show(BitsOf(v)) + " to " + std::to_string(digits) + " digits: printf " +
                         expected + ", ours " + ExtendedText(BitsOf(v), digits);
    };
    // 21 digits are enough to tell any two extended numbers apart; 25 go past that, so the further
    // digits must come from the exact binary value.
    for (const Native v : values)
        for (const int digits : {1, 3, 17, 21, 25}) EXPECT_EQ(check(v, digits), "");
    // Velocities and steps as the trace prints them, and values of every size.
    const uint64_t count = OperationCount() / 20;
    int failures = 0;
    for (uint64_t i = 0; i < count && failures < 10; ++i) {
        ExtendedBits b = random.Any();
        if ((b.signExponent & 0x7FFF) == 0x7FFF) continue;  // the trace writes null for these
        if (i % 64 != 0)
            b = {static_cast<uint16_t>((b.signExponent & 0x8000) |
                                       (kExtendedBias - 70 + random.Next() % 140)),
                 b.significand | (1ull << 63)};
        // Every eighth value is printed to 3 digits, among them those left at their drawn size,
        // and the rest to 21.
        const std::string failure = check(NativeOf(b), i % 8 == 0 ? 3 : 21);
        if (failure.empty()) continue;
        ++failures;
        ADD_FAILURE() << failure;
    }
}

#endif  // PEKORIN_HAS_NATIVE_EXTENDED

// Whatever the CPU: the game's own uses, worked out by hand.
TEST(ExtendedValues, ComputeWhatTheGameNeeds) {
    const SoftExtended half = SoftExtended(1) / SoftExtended(2);
    EXPECT_TRUE(half == SoftExtended(0.5));
    EXPECT_TRUE(Sqrt(SoftExtended(49)) / SoftExtended(2) == SoftExtended(3.5));
    EXPECT_TRUE(Ceil(Sqrt(SoftExtended(2)) / SoftExtended(2)) == SoftExtended(1));
    EXPECT_TRUE(Trunc(SoftExtended(-2.75)) == SoftExtended(-2));
    // Compared by bits because == takes both zeros as equal and would not notice a lost minus
    // sign.
    EXPECT_EQ(Trunc(SoftExtended(-0.75)).Bits(), (-SoftExtended(0)).Bits());
    EXPECT_EQ(Ceil(SoftExtended(-0.75)).Bits(), (-SoftExtended(0)).Bits());
    EXPECT_TRUE(Ceil(SoftExtended(2.25)) == SoftExtended(3));
    EXPECT_EQ((SoftExtended(3.75) - Trunc(SoftExtended(3.75))).Bits(), SoftExtended(0.75).Bits());
    EXPECT_EQ((SoftExtended(1) - SoftExtended(1)).Bits(), SoftExtended(0).Bits());
    EXPECT_EQ(SoftExtended(-7.5).ToInt32(), -7);
    EXPECT_EQ(ExtendedText(SoftExtended(0.1).Bits(), 21), "0.100000000000000005551");
    EXPECT_EQ(ExtendedText(SoftExtended(-1.5).Bits(), 21), "-1.5");
    // The quotient's 64 bits round up, ending in AB in hex where cutting would leave AA, so the
    // text lies a little above a third.
    EXPECT_EQ(ExtendedText((SoftExtended(1) / SoftExtended(3)).Bits(), 21),
              "0.333333333333333333342");
}

}  // namespace
}  // namespace pekorin
