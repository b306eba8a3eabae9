// Calculate over figures inside their ranges, and FormatCoefficient over any finite double,
// against the same steps on the x87 hardware type.
#include "../tests/x87_reference.h"
#include "calc.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

static_assert(HaveX87, "the reference needs the x87 extended type");

namespace {

// The abort is what makes libFuzzer report the input as a failure and keep it.
[[noreturn]] void Fault(const std::string &what)
{
    std::fprintf(stderr, "calculation: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const char separator = input.ConsumeBool() ? ',' : '.';
    TUnitFigures f;
    // Both ends of each range are included and match the ranges noted in TUnitFigures; a change
    // there has to be repeated here. Once the input runs out, the provider returns the lower end.
    f.DamageMin = input.ConsumeIntegralInRange(1, 100);
    f.DamageMax = input.ConsumeIntegralInRange(1, 100);
    f.AttackSkill = input.ConsumeIntegralInRange(1, 100);
    f.DefenseSkill = input.ConsumeIntegralInRange(1, 100);
    f.HitPoints = input.ConsumeIntegralInRange(1, 500);
    f.Quantity = input.ConsumeIntegralInRange(1, 9999);
    f.EnemyDefenseSkill = input.ConsumeIntegralInRange(1, 100);
    // Raw bits reach subnormals, infinities and NaNs as well as ordinary values.
    const double any = std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());

    const TCalcResult ours = Calculate(f, separator);
    const int term = f.AttackSkill - f.EnemyDefenseSkill;
    const std::string damage =
        std::to_string(std::max(X87StackDamage(term, f.DamageMin, f.Quantity), 1)) + "-" +
        std::to_string(std::max(X87StackDamage(term, f.DamageMax, f.Quantity), 1));
    // Follows CalcCoefficient step by step: both casts cut toward zero, and the quotient is
    // rounded to long double before it becomes a double.
    const long double mean = static_cast<long double>(f.DamageMin + f.DamageMax) / 2;
    const auto hit = static_cast<long long>(mean * X87SkillFactor(f.AttackSkill));
    const auto life = static_cast<long long>(f.HitPoints * X87SkillFactor(f.DefenseSkill));
    const auto coefficient = static_cast<double>(static_cast<long double>(life) / hit);
    if (ours.TotalDamageText != damage)
        Fault("damage " + ours.TotalDamageText + " != " + damage);
    // The doubles must match exactly, which also catches a difference too small to show in 15
    // digits.
    if (ours.Coefficient != coefficient ||
        ours.CoefficientText != X87Format(coefficient, separator))
        Fault("coefficient " + ours.CoefficientText + " != " + X87Format(coefficient, separator));

    // FormatCoefficient requires a finite value, so the test for that has to stand first.
    if (std::isfinite(any) && FormatCoefficient(any, separator) != X87Format(any, separator))
        Fault("format " + FormatCoefficient(any, separator) + " != " + X87Format(any, separator));
    return 0;
}
