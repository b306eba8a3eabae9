// The input domain as the whole-domain tests walk it.
#pragma once

#include "calc.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Runs work(i) for every i from first to last, on all the machine's cores, in no fixed order.
template <typename Work> void ForEachOnAllCores(int first, int last, Work work)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // WebAssembly without shared memory has the one thread.
    for (int i = first; i <= last; ++i)
        work(i);
#else
    std::atomic<int> next{first};
    auto worker = [&] {
        for (int i = next++; i <= last; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        threads.emplace_back(worker);
    for (std::thread &thread : threads)
        thread.join();
#endif
}

// Figures whose skill term, attack skill less the enemy's defense skill, is term.
// Requires -99 <= term <= 99.
inline TUnitFigures FiguresWithTerm(int term)
{
    TUnitFigures figures;
    figures.AttackSkill = term >= 0 ? term + 1 : 1;
    figures.EnemyDefenseSkill = figures.AttackSkill - term;
    return figures;
}

// What gives one value of hit (a sum of the two damage figures and an attack skill) and of
// life (hit points and a defense skill); a Sum or HitPoints of 0 marks a value never reached.
struct THitSource {
    int Sum = 0, Attack = 0;
};
struct TLifeSource {
    int HitPoints = 0, Defense = 0;
};

inline TUnitFigures PairFigures(const THitSource &hit, const TLifeSource &life)
{
    TUnitFigures figures;
    figures.DamageMin = (hit.Sum + 1) / 2;
    figures.DamageMax = hit.Sum - figures.DamageMin;
    figures.AttackSkill = hit.Attack;
    figures.HitPoints = life.HitPoints;
    figures.DefenseSkill = life.Defense;
    return figures;
}
