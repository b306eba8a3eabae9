#include "calc.h"
#include "precondition.h"
#include "x87_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// One row of known results. The coefficient is written with a point, and WithSeparator adapts it
// to the separator under test.
struct TCase {
    TUnitFigures Figures;
    const char *TotalDamage;
    const char *Coefficient;
};

// Figures in the order DamageMin, DamageMax, AttackSkill, DefenseSkill, HitPoints, Quantity,
// EnemyDefenseSkill.
const TCase Cases[] = {
    {{1, 1, 1, 1, 1, 1, 1}, "1-1", "1"},
    {{1, 1, 1, 1, 1, 1, 20}, "1-1", "1"},                     // negative factor
    {{1, 1, 1, 1, 1, 1, 17}, "1-1", "1"},                     // factor 0.04 truncates to 0
    {{9, 9, 1, 1, 1, 25, 9}, "116-116", "0.111111111111111"}, // just below 117
    {{1, 1, 1, 1, 1, 100, 14}, "22-22", "1"},                 // double precision gives 21
    {{2, 3, 5, 5, 10, 20, 3}, "44-67", "4.33333333333333"},
    {{3, 1, 1, 1, 1, 1, 1}, "3-1", "0.5"}, // bounds are not swapped
    {{2, 4, 10, 5, 25, 1, 1}, "3-6", "8"},
    {{100, 100, 100, 1, 1, 1, 1}, "694-694", "0.00142857142857143"},
    {{1, 1, 1, 100, 500, 1, 1}, "1-1", "3500"},
    {{100, 100, 100, 100, 500, 9999, 1}, "6939306-6939306", "5"},
    {{1, 100, 100, 100, 500, 9999, 100}, "9999-999900", "9.91501416430595"},
    {{5, 5, 2, 1, 1, 5, 8}, "15-15", "0.2"},
    {{42, 43, 1, 2, 356, 1, 1}, "42-43", "8.84444444444445"},       // 16th digit 5 rounds up
    {{44, 45, 100, 100, 472, 1, 1}, "305-312", "10.6237942122187"}, // 19-digit scaled value
};

std::string WithSeparator(std::string text, char separator)
{
    // A text without a point, such as "1" or "3500", comes back unchanged.
    for (char &c : text)
        if (c == '.')
            c = separator;
    return text;
}

// The parameter is the decimal separator handed to Calculate.
class CalculateTable : public testing::TestWithParam<char> {};

// Worked row {2, 3, 5, 5, 10, 20, 3}: the skill term is 2 and the factor 1.12, so the damage is 2
// * 20 * 1.12 = 44.8 and 3 * 20 * 1.12 = 67.2, cut to "44-67".
TEST_P(CalculateTable, GivesTheTextsToTheLastDigit)
{
    const char separator = GetParam();
    for (const TCase &c : Cases) {
        const TCalcResult result = Calculate(c.Figures, separator);
        EXPECT_EQ(result.TotalDamageText, c.TotalDamage) << "coefficient " << c.Coefficient;
        EXPECT_EQ(result.CoefficientText, WithSeparator(c.Coefficient, separator))
            << "damage " << c.TotalDamage;
        // Ties the numeric fields to the text, so the two cannot drift apart.
        EXPECT_EQ(result.TotalDamageText,
                  std::to_string(result.DamageLow) + "-" + std::to_string(result.DamageHigh));
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, CalculateTable, testing::Values('.', ','));

// The coefficient is one unit's life over its mean hit. Here the hit is 2.5 * 1.3 = 3.25, cut to
// 3, and the life 10 * 1.3 = 13, so 13 / 3 has to come out whatever the quantity and enemy defense
// are.
TEST(Calculate, CoefficientIgnoresQuantityAndEnemyDefense)
{
    TUnitFigures figures{2, 3, 5, 5, 10, 1, 1};
    for (const auto &[quantity, enemy] : {std::pair{1, 1}, {9999, 1}, {1, 100}, {500, 50}}) {
        figures.Quantity = quantity;
        figures.EnemyDefenseSkill = enemy;
        EXPECT_EQ(Calculate(figures, '.').CoefficientText, "4.33333333333333");
    }
}

TEST(SkillFactor, IsTheExtendedSumBitForBit)
{
    // 1 + 0.06 * 5: 0.06 is stored 1.2e-21 low, and the product rounds once more.
    const TExtended f = SkillFactor(5);
    // 0x3FFF is the exponent bias, so the value lies from 1 up to 2 and the significand is 1.3
    // times 2^63.
    EXPECT_EQ(f.SignExponent, 0x3FFF);
    EXPECT_EQ(f.Significand, 0xA666666666666666u);
    const TExtended zero = SkillFactor(0);
    EXPECT_EQ(zero.SignExponent, 0x3FFF);
    EXPECT_EQ(zero.Significand, 0x8000000000000000u);
    EXPECT_LT(ToDouble(SkillFactor(-20)), 0); // the factor turns negative
}

TEST(SkillFactor, TheEndsOfTheRangeAreInTheTable)
{
    EXPECT_EQ(ToDouble(SkillFactor(-100)), -5);
    EXPECT_EQ(ToDouble(SkillFactor(100)), 7);
}

#if QUORVEL_CHECKS_PRECONDITIONS
// The factors come from a table: a term outside it stops the program rather than read past it.
TEST(SkillFactorDeathTest, StopsOnATermOutsideTheTable)
{
    for (const std::int32_t term : {-101, 101, 201, -1000, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()})
        EXPECT_DEATH(SkillFactor(term), "precondition broken: term") << "term " << term;
}
#endif

struct TFormatCase {
    double Value;
    const char *Text;
};

// Fifteen significant digits with trailing zeros dropped. The rows pin where the exponent form
// starts: 0.0001 and 1e14 are still plain, 0.00001 and 1e15 are not.
TEST(FormatCoefficient, GeneralFormat)
{
    const TFormatCase cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.00001, "1E-5"},
        {0.0001, "0.0001"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {999999999999999.9, "1E15"}, // carry out of the first digit
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e300, "1E300"},
        {5e-324, "4.94065645841247E-324"},
    };
    for (const TFormatCase &c : cases)
        EXPECT_EQ(FormatCoefficient(c.Value, '.'), c.Text) << c.Value;
    EXPECT_EQ(FormatCoefficient(0.00001234, ','), "1,234E-5");
}

// Both ends of every binade of a double and the neighbours of every power of ten, where an
// estimate of the decimal exponent that is one off shows.
TEST(FormatCoefficient, EveryMagnitudeOfADouble)
{
    if (!HaveX87)
        GTEST_SKIP() << "no x87 extended long double on this machine to compare with";
    std::vector<double> values;
    // From the smallest subnormal, 2^-1074, to the top binade. 2^1024 is no finite double, so the
    // last binade takes its upper end from max().
    for (int e = -1074; e <= 1023; ++e) {
        const double low = std::ldexp(1.0, e);
        values.push_back(low);
        values.push_back(e < 1023 ? std::nextafter(std::ldexp(1.0, e + 1), 0.0)
                                  : std::numeric_limits<double>::max());
    }
    for (int k = -323; k <= 308; ++k) {
        const double power = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        // Just below a power of ten the decimal exponent is one less, though rounding to 15 digits
        // can carry it up again; all three neighbours have to agree with the hardware.
        values.insert(values.end(),
                      {std::nextafter(power, 0.0), power, std::nextafter(power, HUGE_VAL)});
    }
    for (const char separator : {'.', ','})
        for (const double value : values)
            ASSERT_EQ(FormatCoefficient(value, separator), X87Format(value, separator))
                << std::hexfloat << value;
    // A literal text, so this magnitude does not rest on X87Format alone.
    EXPECT_EQ(FormatCoefficient(0x1p-681, '.'), "9.96719495109757E-206");
}

TEST(Extended, IntegersEnterExactly)
{
    // 2^62 + 7 needs 63 significant bits, so a detour through double, which has 53, would lose the
    // 7.
    for (const std::int64_t value : {std::int64_t{1}, std::int64_t{-99}, std::int64_t{9999},
                                     std::int64_t{1} << 62, -(std::int64_t{1} << 62) - 7}) {
        EXPECT_EQ(Trunc(ExtendedFromInt(value)), value);
    }
    // 2^64 - 2 is above the signed 64-bit range and has to pass through the unsigned conversions
    // whole.
    EXPECT_EQ(RoundToUInt(ExtendedFromUInt(18446744073709551615u / 2 * 2)), 18446744073709551614u);
}

// Products as the x87 hardware type gives them, read off it: the operands, then the product.
struct TProductCase {
    // Each value is written significand first, then the exponent with the sign in its top bit:
    // 0xC005 is a negative value with exponent 0x4005.
    TExtended A, B, Product;
};
// The first two rows are ties. In units of the last place, 1 * 1.5 = 1.5 goes up to the even 2,
// while 3 * 1.5 = 4.5 goes down to the even 4.
const TProductCase ProductCases[] = {
    {{0x8000000000000001, 0x3FFF}, {0xC000000000000000, 0x4000}, {0xC000000000000002, 0x4000}},
    {{0x8000000000000003, 0x3FFF}, {0xC000000000000000, 0x4000}, {0xC000000000000004, 0x4000}},
    {{0xFFFFFFFFFFFFFFFF, 0x3FFF}, {0xFFFFFFFFFFFFFFFF, 0x3FFF}, {0xFFFFFFFFFFFFFFFE, 0x4000}},
    {{0xFFFFFFFFFFFFFFFF, 0x3FFF}, {0x8000000000000001, 0x3FFF}, {0x8000000000000000, 0x4000}},
    {{0xFFFFFFFFFFFFFFFF, 0x3FFF}, {0x8000000000000002, 0x3FFF}, {0x8000000000000001, 0x4000}},
    {{0xFFFFFFFFFFFFFFFE, 0x3FFF}, {0x8000000000000001, 0x3FFF}, {0x8000000000000000, 0x4000}},
    {{0x8000000000000000, 0x3FFF}, {0xC000000000000000, 0x4000}, {0xC000000000000000, 0x4000}},
    {{0xF5C28F5C28F5C28F, 0x3FFA}, {0xC600000000000000, 0xC005}, {0xBE147AE147AE147B, 0xC001}},
    {{0xA666666666666666, 0x3FFF}, {0x9C3C000000000000, 0x400C}, {0xCB1ACCCCCCCCCCCC, 0x400C}},
    {{0xAAAAAAAAAAAAAAAB, 0x3FFD}, {0x8000000000000000, 0xC002}, {0xAAAAAAAAAAAAAAAB, 0xC000}},
    {{0x800000000000001F, 0xBFEE}, {0xC000000002000004, 0x4004}, {0xC000000002000033, 0xBFF3}},
    {{0x800000000000001F, 0xBFEE}, {0xC000000002000004, 0xC004}, {0xC000000002000033, 0x3FF3}},
    {{0, 0}, {0xC000000000000000, 0xC000}, {0, 0x8000}},
};

TEST(Extended, MultipliesAsTheHardware)
{
    // Ties either way, a product of 2 or more or below it, a rounding that carries into the
    // exponent, a rest just above a tie only in its lowest bits, signs and zero.
    for (const TProductCase &c : ProductCases) {
        // Both orders have to give the same bits, so neither operand may be treated specially.
        for (const TExtended product : {c.A * c.B, c.B * c.A}) {
            EXPECT_EQ(product.Significand, c.Product.Significand) << std::hex << c.A.Significand;
            EXPECT_EQ(product.SignExponent, c.Product.SignExponent) << std::hex << c.A.Significand;
        }
    }
}

TEST(Extended, RoundsTiesToEven)
{
    const TExtended half = ExtendedFromInt(1) / ExtendedFromInt(2);
    // The values 0.5, 1.5 and 2.5 give 0, 2 and 2; rounding halves up would give 1, 2 and 3.
    EXPECT_EQ(RoundToUInt(half), 0u);
    EXPECT_EQ(RoundToUInt(ExtendedFromInt(3) / ExtendedFromInt(2)), 2u);
    EXPECT_EQ(RoundToUInt(ExtendedFromInt(5) / ExtendedFromInt(2)), 2u);
    // 2^64 - 1 has 64 significant bits; adding one half is a tie at the last place.
    const TExtended big = ExtendedFromUInt(~std::uint64_t{0} - 1);
    // 2^64 - 2 plus 1 is 2^64 - 1, which just fills the 64-bit significand, so the sum has to be
    // exact.
    EXPECT_EQ((big + ExtendedFromInt(1)).Significand, ~std::uint64_t{0});
    // Trunc cuts toward zero: -3.5 gives -3, where a floor would give -4.
    EXPECT_EQ(Trunc(ExtendedFromInt(-7) / ExtendedFromInt(2)), -3);
}

} // namespace
