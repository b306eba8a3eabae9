// The calculation for the page's script: the window's seven figures in, its two texts out. The
// page calls it at every Calculate, so it is a plain exported function of numbers, which costs a
// call, rather than an embind binding, which builds and reads objects on the way; the module's
// script around it (bind_calc.post.js) gives the page Calculate(figures, separator).
#include "calc.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// What the last call gives the script: the two texts, each ended by a zero byte, or the reason
// a figure was refused. Long enough for either.
char Texts[128];

void Put(char *&out, const std::string &text)
{
    std::memcpy(out, text.c_str(), text.size() + 1);
    out += text.size() + 1;
}

// A figure outside its box's range is the page's own fault: the script throws it as a
// RangeError rather than show a result the core does not promise.
bool FigureInRange(const char *name, std::int32_t value, std::int32_t maximum)
{
    if (value >= 1 && value <= maximum)
        return true;
    char *out = Texts;
    Put(out, std::string(name) + " must lie in 1.." + std::to_string(maximum) + ", not " +
                 std::to_string(value));
    return false;
}

} // namespace

// Calculates and leaves the texts at QuorvelCalculateTexts(): 1, or 0 with the reason a figure
// was refused there instead. separatorLength and separatorCode are the separator text's length
// and its first UTF-16 unit: a text of one character from ASCII is the separator, any other gives
// '.'.
extern "C" EMSCRIPTEN_KEEPALIVE int
QuorvelCalculate(std::int32_t damageMin, std::int32_t damageMax, std::int32_t attackSkill,
                 std::int32_t defenseSkill, std::int32_t hitPoints, std::int32_t quantity,
                 std::int32_t enemyDefenseSkill, std::int32_t separatorLength,
                 std::int32_t separatorCode)
{
    if (!FigureInRange("DamageMin", damageMin, MaxDamage) ||
        !FigureInRange("DamageMax", damageMax, MaxDamage) ||
        !FigureInRange("AttackSkill", attackSkill, MaxSkill) ||
        !FigureInRange("DefenseSkill", defenseSkill, MaxSkill) ||
        !FigureInRange("HitPoints", hitPoints, MaxHitPoints) ||
        !FigureInRange("Quantity", quantity, MaxQuantity) ||
        !FigureInRange("EnemyDefenseSkill", enemyDefenseSkill, MaxSkill))
        return 0;
    const char separator = separatorLength == 1 && separatorCode > 0 && separatorCode < 0x80
                               ? static_cast<char>(separatorCode)
                               : '.';
    const TCalcResult result = Calculate(
        {damageMin, damageMax, attackSkill, defenseSkill, hitPoints, quantity, enemyDefenseSkill},
        separator);
    char *out = Texts;
    Put(out, result.TotalDamageText);
    Put(out, result.CoefficientText);
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char *QuorvelCalculateTexts()
{
    return Texts;
}
