// Quorvel info calculator core: unit figures to damage and coefficient texts, and the unit list
// file. Links no window code.
#pragma once

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>

// The highest value of each unit figure; every figure starts at 1.
inline constexpr std::int32_t MaxDamage = 100;
inline constexpr std::int32_t MaxSkill = 100;
inline constexpr std::int32_t MaxHitPoints = 500;
inline constexpr std::int32_t MaxQuantity = 9999;

// The figures of one unit type and its opponent. Every function below that takes a TUnitFigures
// requires each field to lie in the range noted beside it; the main window's spin boxes enforce
// these ranges.
struct TUnitFigures {
    std::int32_t DamageMin = 1;         // 1..MaxDamage
    std::int32_t DamageMax = 1;         // 1..MaxDamage
    std::int32_t AttackSkill = 1;       // 1..MaxSkill
    std::int32_t DefenseSkill = 1;      // 1..MaxSkill
    std::int32_t HitPoints = 1;         // 1..MaxHitPoints
    std::int32_t Quantity = 1;          // 1..MaxQuantity
    std::int32_t EnemyDefenseSkill = 1; // 1..MaxSkill
};

// A value of the x87 80-bit extended format: a 64-bit significand with an explicit integer bit,
// a 15-bit exponent biased by 16383 and a sign. Every operation below rounds its exact result
// once to a 64-bit significand, to nearest with ties to even. Each one requires its operands to
// be zero or normalised (integer bit set) and its exact result to lie inside the format's
// normal range; every value the calculation meets does.
struct TExtended {
    static constexpr std::uint16_t SignBit = 0x8000;
    // The biased exponent's bits; all of them set is an infinity or a NaN.
    static constexpr std::uint16_t ExponentMask = 0x7FFF;
    static constexpr int ExponentBias = 16383;

    std::uint64_t Significand = 0;
    std::uint16_t SignExponent = 0; // SignBit, and the biased exponent in ExponentMask
};

constexpr TExtended ExtendedFromUInt(std::uint64_t value)
{
    if (value == 0)
        return {};
    const int shift = std::countl_zero(value);
    return {value << shift, static_cast<std::uint16_t>(TExtended::ExponentBias + 63 - shift)};
}

constexpr TExtended ExtendedFromInt(std::int64_t value)
{
    TExtended magnitude = ExtendedFromUInt(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                     : static_cast<std::uint64_t>(value));
    if (value < 0)
        magnitude.SignExponent |= TExtended::SignBit;
    return magnitude;
}

// Exact: every finite double is an 80-bit value. Requires a finite value.
TExtended ExtendedFromDouble(double value);
// 10^exponent, exact for 0 <= exponent <= 27, rounded otherwise.
TExtended ExtendedPowerOfTen(int exponent);
// e with 2^e <= |x| < 2^(e+1). Requires x != 0.
int BinaryExponent(TExtended x);

TExtended operator+(TExtended a, TExtended b);
TExtended operator*(TExtended a, TExtended b);
// Requires b != 0.
TExtended operator/(TExtended a, TExtended b);

// Toward zero. Requires |x| < 2^63.
std::int64_t Trunc(TExtended x);
// To nearest, ties to even. Requires 0 <= x < 2^64 - 1/2.
std::uint64_t RoundToUInt(TExtended x);
// To nearest, ties to even.
double ToDouble(TExtended x);

struct TCalcResult {
    std::int32_t DamageLow = 1;
    std::int32_t DamageHigh = 1;
    std::string TotalDamageText;
    double Coefficient = 1;
    std::string CoefficientText;
};

struct TDamageRange {
    std::int32_t DamageLow = 1;
    std::int32_t DamageHigh = 1;
};

// The whole calculation, as the main window shows it.
TCalcResult Calculate(const TUnitFigures &figures, char decimalSeparator);

// 1 + 0.06 * term, where the term is a skill or one skill less another. Requires
// -MaxSkill <= term <= MaxSkill; a debug or sanitized build stops on any other term.
TExtended SkillFactor(std::int32_t term);

// Damage of the stack for one damage value, truncated, before the lower limit of 1.
// Requires 1 <= damage <= MaxDamage.
std::int32_t StackDamage(const TUnitFigures &figures, std::int32_t damage);

TDamageRange CalcTotalDamage(const TUnitFigures &figures);

// Turns one unit needs to kill an identical unit. Quantity and EnemyDefenseSkill do not enter.
double CalcCoefficient(const TUnitFigures &figures);

// General number format with 15 significant digits. Requires a finite value; the powers of ten
// used are exact for decimal exponents from -9 to 18 and rounded beyond.
std::string FormatCoefficient(double value, char decimalSeparator);

// The unit list: one line per saved unit, "name column" + coefficient + CR LF, in a file that
// must already exist.
inline constexpr const char *UnitListFileName = "units.qvl";
inline constexpr std::size_t NameColumnWidth = 21;

// A failed file step: the Windows-numbered error code and its message.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(std::int32_t code);
    std::int32_t ErrorCode;
};

// The message for an error code: the known codes' texts, else "I/O error <code>".
std::string InOutErrorMessage(std::int32_t code);

// How the system's 8-bit texts encode a character: one byte each, or UTF-8.
enum class TCodePage { SingleByte, Utf8 };

// The name padded with spaces to NameColumnWidth characters (a longer name is kept whole),
// then the coefficient text; characters are bytes in a single-byte code page and code points
// in UTF-8. Control bytes below 0x20 in the name become spaces, so that a name can neither
// split its line nor plant an end-of-file mark.
std::string FormatUnitLine(const std::string &name, const std::string &coefficientText,
                           TCodePage codePage = TCodePage::SingleByte);

// Appends line + CR LF to the existing file, keeping other writers out, flushed to disk before
// it returns; never creates the file. Throws EInOutError on the first failing step; the file is
// then put back as it was, unless the failure lasts so that it cannot be: it then holds what
// it held before the end-of-file mark (all of it, without a mark), followed by the part of the
// line written before the failure. On Windows the name is in the system's code page.
void AppendUnitLine(const std::string &fileName, const std::string &line);
