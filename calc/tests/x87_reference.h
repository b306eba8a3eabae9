// The calculation's steps on the x87 hardware type, as the reference the core must match.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

// 10^exponent on the hardware type: exact up to 10^27, else the C library's correctly rounded
// reading of the decimal text.
inline long double X87PowerOfTen(int exponent)
{
    if (exponent >= 0 && exponent <= 27) {
        long double power = 1;
        for (int i = 0; i < exponent; ++i)
            power *= 10;
        return power;
    }
    return std::strtold(("1e" + std::to_string(exponent)).c_str(), nullptr);
}

// The 15-digit general format on the hardware type, written independently of the core: the
// decimal exponent estimated from the binary one and put right on either side, 18 digits
// from one product, then rounded to 15.
inline std::string X87Format(double value, char separator)
{
    if (value == 0)
        return "0";
    if (std::signbit(value))
        return std::string(1, '-').append(X87Format(-value, separator));
    int binary = 0;
    std::frexp(value, &binary);
    int exponent = static_cast<int>(std::floor((binary - 1) * 19728 / 65536.0)) + 1;
    const auto scaledAt = [value](int decimalExponent) {
        const long double product =
            static_cast<long double>(value) * X87PowerOfTen(18 - decimalExponent);
        return static_cast<unsigned long long>(std::rint(product));
    };
    auto digits = scaledAt(exponent);
    if (digits < 100'000'000'000'000'000ull)
        digits = scaledAt(--exponent);
    if (digits >= 1'000'000'000'000'000'000ull) {
        const long double tenth = static_cast<long double>(digits) / 10;
        digits = static_cast<unsigned long long>(std::rint(tenth));
        ++exponent;
    }
    unsigned long long rounded = (digits + 500) / 1000;
    if (rounded == 1'000'000'000'000'000ull) {
        rounded /= 10;
        ++exponent;
    }
    while (rounded % 10 == 0)
        rounded /= 10;
    const std::string text = std::to_string(rounded);
    const int count = static_cast<int>(text.size());
    if (exponent > 15 || exponent < -3) {
        std::string scientific = text.substr(0, 1);
        if (count > 1)
            scientific += separator + text.substr(1);
        return scientific + (exponent - 1 < 0 ? "E-" : "E") +
               std::to_string(std::abs(exponent - 1));
    }
    if (exponent <= 0)
        return std::string{'0', separator}.append(-exponent, '0').append(text);
    if (count <= exponent)
        return text + std::string(exponent - count, '0');
    return text.substr(0, exponent) + separator + text.substr(exponent);
}
