// Every figure the main window can pass, against the same steps on the x87 hardware type.
#include "calc.h"
#include "domain.h"
#include "x87_reference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Compares 199 * 100 * 9999 results, about 199 million. The hardware side takes the two skills
// only as their difference, so the walk goes over terms from -99 to 99 instead of all pairs of
// skills.
TEST(Exhaustive, StackDamageMatchesTheHardware)
{
    if (!HaveX87)
        GTEST_SKIP() << "no x87 extended long double on this machine to compare with";
    std::atomic<long> mismatches{0};
    std::mutex firstLock;
    std::string first;
    ForEachOnAllCores(-99, 99, [&](int term) {
        // Each term has its own copy of the figures, so threads never write to the same one.
        TUnitFigures figures = FiguresWithTerm(term);
        for (int damage = 1; damage <= 100; ++damage) {
            for (int quantity = 1; quantity <= 9999; ++quantity) {
                figures.Quantity = quantity;
                const std::int32_t ours = StackDamage(figures, damage);
                const std::int32_t theirs = X87StackDamage(term, damage, quantity);
                // The counter goes up only on a mismatch, and only the thread that moves it from 0
                // writes the text. That is the first mismatch in time, not the one with the lowest
                // term.
                if (ours != theirs && mismatches++ == 0) {
                    std::lock_guard guard(firstLock);
                    first = "term " + std::to_string(term) + " damage " + std::to_string(damage) +
                            " quantity " + std::to_string(quantity) + ": " + std::to_string(ours) +
                            " != " + std::to_string(theirs);
                }
            }
        }
    });
    // The walk has joined its threads by now, so first can be read without the lock.
    EXPECT_EQ(mismatches, 0) << "first: " << first;
}

TEST(Exhaustive, CoefficientMatchesTheHardwareForEveryReachablePair)
{
    if (!HaveX87)
        GTEST_SKIP() << "no x87 extended long double on this machine to compare with";
    // One set of figures for each value that hit and life can take.
    std::vector<THitSource> hits(701);
    std::vector<TLifeSource> lives(3501);
    for (int sum = 2; sum <= 200; ++sum)
        for (int attack = 1; attack <= 100; ++attack) {
            // Halving in long double keeps the half of an odd sum: 5 gives 2.5, and with attack 5
            // that is 3.25, a hit of 3.
            const long double mean = static_cast<long double>(sum) / 2;
            const auto hit = static_cast<int>(mean * X87SkillFactor(attack));
            // A later source of the same hit replaces the earlier one; either will do, because the
            // expected quotient depends only on hit and life.
            hits.at(hit) = {sum, attack};
        }
    for (int hp = 1; hp <= 500; ++hp)
        for (int defense = 1; defense <= 100; ++defense)
            lives.at(static_cast<int>(hp * X87SkillFactor(defense))) = {hp, defense};

    std::atomic<long> mismatches{0}, pairs{0};
    std::mutex firstLock;
    std::string first;
    // From here on hits and lives are only read, so the threads share them without a lock.
    ForEachOnAllCores(1, 700, [&](int hit) {
        if (hits[hit].Sum == 0)
            return;
        for (int life = 1; life <= 3500; ++life) {
            if (lives[life].HitPoints == 0)
                continue;
            ++pairs;
            const TUnitFigures figures = PairFigures(hits[hit], lives[life]);
            const TCalcResult ours = Calculate(figures, '.');
            const long double quotient = static_cast<long double>(life) / hit;
            const auto coefficient = static_cast<double>(quotient);
            const std::string theirs = X87Format(coefficient, '.');
            // The number is compared as well as the text, since two doubles that differ in the
            // last bits can print the same 15 digits.
            if ((ours.CoefficientText != theirs || ours.Coefficient != coefficient) &&
                mismatches++ == 0) {
                std::lock_guard guard(firstLock);
                first = std::to_string(life) + "/" + std::to_string(hit) + ": " +
                        ours.CoefficientText + " != " + theirs;
            }
        }
    });
    EXPECT_EQ(mismatches, 0) << "first: " << first;
    RecordProperty("pairs", static_cast<int>(pairs));
}

} // namespace
