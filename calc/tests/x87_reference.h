// The calculation's steps on the x87 hardware type, as the reference the core must match.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
inline constexpr bool HaveX87 = LDBL_MANT_DIG == 64;
#else
inline constexpr bool HaveX87 = false;
#endif

inline long double X87SkillStep()
{
    const unsigned char bytes[10] = {0x8F, 0xC2, 0xF5, 0x28, 0x5C, 0x8F, 0xC2, 0xF5, 0xFA, 0x3F};
    long double step = 0;
    std::memcpy(&step, bytes, sizeof bytes);
    return step;
}

inline long double X87SkillFactor(int term)
{
    const long double p = term * X87SkillStep();
    return p + 1;
}

inline std::int32_t X87StackDamage(int term, int damage, int quantity)
{
    const long double a = X87SkillFactor(term) * damage;
    const long double b = a * quantity;
    return static_cast<std::int32_t>(b);
}
