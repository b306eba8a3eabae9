/*
 * Works out a unit's damage range and coefficient in 80-bit arithmetic and turns both into text.
 * Calculate drives two separate paths: CalcTotalDamage runs StackDamage once per damage bound, and
 * CalcCoefficient feeds its double to FormatCoefficient. Both paths take their factors from
 * SkillFactor, whose table is the one piece of shared state; it is filled on first use and then
 * just read. Results are truncated to integers at fixed points, so the order of the arithmetic is
 * part of the result.
 */
#include "calc.h"
#include "precondition.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// 0.06 rounded to the 64-bit significand, taken bit for bit rather than parsed from decimal.
constexpr TExtended SkillStep{0xF5C28F5C28F5C28F, 0x3FFA};
constexpr TExtended One = ExtendedFromInt(1);
constexpr TExtended Two = ExtendedFromInt(2);
constexpr TExtended Ten = ExtendedFromInt(10);
constexpr std::uint64_t TenPow18 = 1'000'000'000'000'000'000;

constexpr int ScaledDigits = 18;
constexpr int SignificantDigits = 15;

// A skill factor for each term from -MaxSkill to MaxSkill.
using TSkillFactors = std::array<TExtended, 2 * MaxSkill + 1>;

// Shifts the term so that -MaxSkill lands on index 0 and MaxSkill on 200, the last element.
constexpr std::size_t SkillFactorIndex(std::int32_t term)
{
    return static_cast<std::size_t>(term + MaxSkill);
}

std::string DecimalText(std::uint64_t value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace

TExtended SkillFactor(std::int32_t term)
{
    // Must come before the lookup, which has no bounds check of its own.
    QUORVEL_PRECONDITION(term >= -MaxSkill && term <= MaxSkill);
    // Each factor is worked out the first time any is asked for: the walks over the whole
    // domain ask for them hundreds of millions of times.
    static const TSkillFactors Factors = [] {
        TSkillFactors factors;
        for (std::int32_t t = -MaxSkill; t <= MaxSkill; ++t)
            factors[SkillFactorIndex(t)] = ExtendedFromInt(t) * SkillStep + One;
        return factors;
    }();
    return Factors[SkillFactorIndex(term)];
}

std::int32_t StackDamage(const TUnitFigures &figures, std::int32_t damage)
{
    // The multiplications run factor, damage, quantity, and each one rounds; another order could
    // move a product across an integer and change the truncated damage. The largest result, 6.94 *
    // 100 * 9999, fits 32 bits.
    const std::int32_t term = figures.AttackSkill - figures.EnemyDefenseSkill;
    const TExtended f = SkillFactor(term);
    const TExtended a = f * ExtendedFromInt(damage);
    const TExtended b = a * ExtendedFromInt(figures.Quantity);
    return static_cast<std::int32_t>(Trunc(b));
}

TDamageRange CalcTotalDamage(const TUnitFigures &figures)
{
    // A weak attacker gives a negative factor, for instance 1 - 0.06 * 99 = -4.94, so both bounds
    // need the limit.
    return {std::max(StackDamage(figures, figures.DamageMin), 1),
            std::max(StackDamage(figures, figures.DamageMax), 1)};
}

double CalcCoefficient(const TUnitFigures &figures)
{
    const TExtended mean = ExtendedFromInt(figures.DamageMin + figures.DamageMax) / Two;
    // Never 0, since the mean is at least 1 and the factor at least 1.06, so the division below is
    // defined. Damage 1 to 2 at skill 10 gives 1.5 * 1.6 = 2.4, cut to 2; 11 hit points at defense
    // 5 give 14.3, cut to 14; the coefficient is 7.
    const std::int64_t hit = Trunc(mean * SkillFactor(figures.AttackSkill));
    const std::int64_t life =
        Trunc(ExtendedFromInt(figures.HitPoints) * SkillFactor(figures.DefenseSkill));
    return ToDouble(ExtendedFromInt(life) / ExtendedFromInt(hit));
}

std::string FormatCoefficient(double value, char decimalSeparator)
{
    // Also catches negative zero, which would otherwise get a minus sign below.
    if (value == 0)
        return "0";
    if (std::signbit(value))
        return std::string(1, '-').append(FormatCoefficient(-value, decimalSeparator));

    const TExtended magnitude = ExtendedFromDouble(value);
    // Arithmetic right shift floors, as the estimate of the decimal exponent wants. The estimate
    // is at most one off: too high only for some tiny magnitudes, where the product falls short
    // of 18 digits and is taken again with the next power of ten.
    int exponent = ((BinaryExponent(magnitude) * 19728) >> 16) + 1;
    const auto scaledAt = [&magnitude](int decimalExponent) {
        return RoundToUInt(magnitude * ExtendedPowerOfTen(ScaledDigits - decimalExponent));
    };
    std::uint64_t scaled = scaledAt(exponent);
    if (scaled < TenPow18 / 10)
        scaled = scaledAt(--exponent);
    // The estimate can be one too low: 12.5 starts with exponent 1 and scales to 1.25 * 10^18, so
    // it is divided by ten and the exponent becomes 2. From here the value reads as 0.digits *
    // 10^exponent.
    if (scaled >= TenPow18) {
        scaled = RoundToUInt(ExtendedFromUInt(scaled) / Ten);
        ++exponent;
    }

    std::string digits = DecimalText(scaled);
    digits.insert(0, std::max<int>(0, ScaledDigits - static_cast<int>(digits.size())), '0');
    // The sixteenth digit alone decides, with halves going up.
    const bool roundUp = digits[SignificantDigits] >= '5';
    digits.resize(SignificantDigits);
    if (roundUp) {
        auto last = digits.rbegin();
        while (last != digits.rend() && *last == '9')
            *last++ = '0';
        if (last == digits.rend()) {
            // All fifteen digits were nines, so the carry leaves a single 1 one decimal place
            // higher.
            digits.assign(1, '1');
            ++exponent;
        } else {
            ++*last;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty())
        return "0";

    const auto count = static_cast<int>(digits.size());
    std::string text;
    // With exponent -3, 0.0001 is still written out; 0.00001 has exponent -4 and becomes 1E-5.
    if (exponent > SignificantDigits || exponent < -3) {
        text = digits.substr(0, 1);
        if (count > 1)
            text += decimalSeparator + digits.substr(1);
        const int power = exponent - 1;
        text += power < 0 ? "E-" : "E";
        text += DecimalText(static_cast<std::uint64_t>(std::abs(power)));
    } else if (exponent >= 1) {
        if (count <= exponent)
            text = digits + std::string(exponent - count, '0');
        else
            text = digits.substr(0, exponent) + decimalSeparator + digits.substr(exponent);
    } else {
        text = std::string("0") + decimalSeparator + std::string(-exponent, '0') + digits;
    }
    return text;
}

TCalcResult Calculate(const TUnitFigures &figures, char decimalSeparator)
{
    TCalcResult result;
    const TDamageRange damage = CalcTotalDamage(figures);
    result.DamageLow = damage.DamageLow;
    result.DamageHigh = damage.DamageHigh;
    result.TotalDamageText = DecimalText(static_cast<std::uint64_t>(result.DamageLow)) + "-" +
                             DecimalText(static_cast<std::uint64_t>(result.DamageHigh));
    result.Coefficient = CalcCoefficient(figures);
    result.CoefficientText = FormatCoefficient(result.Coefficient, decimalSeparator);
    return result;
}
