// Calculate against the same steps on the x87 hardware type, and one append to a real file.
#include "calc.h"
#include "x87_reference.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Turns a counter into figures that differ from call to call. The mostly unequal moduli keep the
// fields from cycling in step, and the added 1 keeps every field off zero for counts from 0 up.
// For i = 100 it gives damage 1 and 4, attack 12, defense 18, hit points 101, quantity 101 and
// enemy defense 22.
TUnitFigures Figures(std::int64_t i)
{
    const auto n = static_cast<std::int32_t>(i);
    return {1 + n % 100, 1 + n % 97, 1 + n % 89, 1 + n % 83, 1 + n % 500, 1 + n % 9999, 1 + n % 79};
}

void BM_Calculate(benchmark::State &state)
{
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculate(Figures(i++), '.'));
}
BENCHMARK(BM_Calculate);

// Walks the same sequence of figures as BM_Calculate, so the two times can be compared.
void BM_CalculateDamageOnly(benchmark::State &state)
{
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcTotalDamage(Figures(i++)));
}
BENCHMARK(BM_CalculateDamageOnly);

// The same arithmetic steps as Calculate, on long double, with snprintf standing in for the
// 15-digit formatting.
void BM_HardwareSteps(benchmark::State &state)
{
    // The return has to follow at once, since the timing loop must not run after SkipWithError.
    if (!HaveX87) {
        state.SkipWithError("no x87 extended long double on this machine");
        return;
    }
    std::int64_t i = 0;
    for (auto _ : state) {
        const TUnitFigures f = Figures(i++);
        const auto factor = X87SkillFactor;
        const long double low =
            factor(f.AttackSkill - f.EnemyDefenseSkill) * f.DamageMin * f.Quantity;
        const long double high =
            factor(f.AttackSkill - f.EnemyDefenseSkill) * f.DamageMax * f.Quantity;
        // hit is a divisor below. With every figure at least 1 it is at least 1 too: (1 + 1) / 2 *
        // 1.06 truncates to 1.
        const auto hit =
            static_cast<int>((f.DamageMin + f.DamageMax) / 2.0L * factor(f.AttackSkill));
        const auto life = static_cast<int>(f.HitPoints * factor(f.DefenseSkill));
        char text[40];
        std::snprintf(text, sizeof text, "%d-%d %.15g", static_cast<int>(low),
                      static_cast<int>(high),
                      static_cast<double>(static_cast<long double>(life) / hit));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_HardwareSteps);

void BM_AppendUnitLine(benchmark::State &state)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "quorvel-bench";
    fs::create_directories(folder);
    const fs::path file = folder / UnitListFileName;
    // The append does not create the list, so an empty one has to stand here first; truncating
    // also drops what an earlier run left.
    std::ofstream(file, std::ios::binary | std::ios::trunc).close();
    const std::string line = FormatUnitLine("Unit", "4.33333333333333");
    for (auto _ : state)
        AppendUnitLine(file.string(), line);
    // The 2 is the CR LF that the append puts after the line.
    state.counters["bytes"] = static_cast<double>(line.size() + 2) * state.iterations();
    fs::remove_all(folder);
}
BENCHMARK(BM_AppendUnitLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
