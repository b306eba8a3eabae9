// The calculation for the page's script: the window's seven figures in, its two texts out.
#include "calc.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

namespace {

struct TCalculateTexts {
    std::string TotalDamageText;
    std::string CoefficientText;
};

// A figure outside its box's range is the page's own fault: it becomes a RangeError in the
// script rather than a result the core does not promise.
void CheckFigure(const char *name, std::int32_t value, std::int32_t maximum)
{
    if (value < 1 || value > maximum)
        emscripten::val::global("RangeError")
            .new_(std::string(name) + " must lie in 1.." + std::to_string(maximum) + ", not " +
                  std::to_string(value))
            .throw_();
}

// The separator is one character of the browser's language; any other text gives '.'.
TCalculateTexts CalculateTexts(const TUnitFigures &figures, const std::string &separator)
{
    CheckFigure("DamageMin", figures.DamageMin, MaxDamage);
    CheckFigure("DamageMax", figures.DamageMax, MaxDamage);
    CheckFigure("AttackSkill", figures.AttackSkill, MaxSkill);
    CheckFigure("DefenseSkill", figures.DefenseSkill, MaxSkill);
    CheckFigure("HitPoints", figures.HitPoints, MaxHitPoints);
    CheckFigure("Quantity", figures.Quantity, MaxQuantity);
    CheckFigure("EnemyDefenseSkill", figures.EnemyDefenseSkill, MaxSkill);
    const TCalcResult result = Calculate(figures, separator.size() == 1 ? separator[0] : '.');
    return {result.TotalDamageText, result.CoefficientText};
}

} // namespace

EMSCRIPTEN_BINDINGS(quorvel_calc)
{
    emscripten::value_object<TUnitFigures>("TUnitFigures")
        .field("DamageMin", &TUnitFigures::DamageMin)
        .field("DamageMax", &TUnitFigures::DamageMax)
        .field("AttackSkill", &TUnitFigures::AttackSkill)
        .field("DefenseSkill", &TUnitFigures::DefenseSkill)
        .field("HitPoints", &TUnitFigures::HitPoints)
        .field("Quantity", &TUnitFigures::Quantity)
        .field("EnemyDefenseSkill", &TUnitFigures::EnemyDefenseSkill);
    emscripten::value_object<TCalculateTexts>("TCalculateTexts")
        .field("TotalDamageText", &TCalculateTexts::TotalDamageText)
        .field("CoefficientText", &TCalculateTexts::CoefficientText);
    emscripten::function("Calculate", &CalculateTexts);
}
