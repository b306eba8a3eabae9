// Every result of the core over its whole domain, folded into one hash per area. The expected
// hashes were recorded on x86-64, where tst_exhaustive proves the very same results equal to
// the x87 hardware type's (run this test there and copy the "actual" values it prints if the
// domain itself ever changes). On a processor without the x87 type a matching hash carries that
// proof over: one differing bit anywhere changes the hash.
#include "calc.h"
#include "domain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// FNV-1a, 64 bits: fed in a fixed order, so the hash does not depend on the threads.
class THash {
public:
    void Add(const void *data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            Value ^= static_cast<const unsigned char *>(data)[i];
            Value *= 0x100000001B3ull;
        }
    }
    void Add(std::uint64_t value)
    {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(value >> (8 * i));
        Add(bytes, sizeof bytes);
    }
    void Add(const std::string &text)
    {
        Add(text.size());
        Add(text.data(), text.size());
    }
    std::uint64_t Value = 0xCBF29CE484222325ull;
};

std::string Hex(std::uint64_t value)
{
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
    return text;
}

// Runs part(i) for i in [first, last] on every core and folds the parts' hashes in order.
template <typename Part> std::uint64_t FoldInOrder(int first, int last, Part part)
{
    std::vector<std::uint64_t> parts(static_cast<std::size_t>(last - first + 1));
    ForEachOnAllCores(first, last,
                      [&](int i) { parts[static_cast<std::size_t>(i - first)] = part(i); });
    THash hash;
    for (const std::uint64_t value : parts)
        hash.Add(value);
    return hash.Value;
}

TEST(Digest, SkillFactor)
{
    THash hash;
    for (int term = -100; term <= 100; ++term) {
        const TExtended factor = SkillFactor(term);
        hash.Add(factor.Significand);
        hash.Add(factor.SignExponent);
    }
    EXPECT_EQ(Hex(hash.Value), "0x9BB6689D21A6CF29");
}

TEST(Digest, StackDamage)
{
    const std::uint64_t digest = FoldInOrder(-99, 99, [](int term) {
        TUnitFigures figures = FiguresWithTerm(term);
        THash hash;
        for (int damage = 1; damage <= 100; ++damage)
            for (int quantity = 1; quantity <= 9999; ++quantity) {
                figures.Quantity = quantity;
                hash.Add(static_cast<std::uint32_t>(StackDamage(figures, damage)));
            }
        return hash.Value;
    });
    EXPECT_EQ(Hex(digest), "0x819FB8F40351FF3B");
}

TEST(Digest, CalculateForEveryReachablePair)
{
    // One set of figures for each value that hit and life can take, found by the core itself.
    std::vector<THitSource> hits(701);
    std::vector<TLifeSource> lives(3501);
    const TExtended two = ExtendedFromInt(2);
    for (int sum = 2; sum <= 200; ++sum)
        for (int attack = 1; attack <= 100; ++attack)
            hits.at(Trunc(ExtendedFromInt(sum) / two * SkillFactor(attack))) = {sum, attack};
    for (int hp = 1; hp <= 500; ++hp)
        for (int defense = 1; defense <= 100; ++defense)
            lives.at(Trunc(ExtendedFromInt(hp) * SkillFactor(defense))) = {hp, defense};

    const std::uint64_t digest = FoldInOrder(1, 700, [&](int hit) {
        THash hash;
        if (hits[hit].Sum == 0)
            return hash.Value;
        for (int life = 1; life <= 3500; ++life) {
            if (lives[life].HitPoints == 0)
                continue;
            const TUnitFigures figures = PairFigures(hits[hit], lives[life]);
            for (const char separator : {'.', ','}) {
                const TCalcResult result = Calculate(figures, separator);
                hash.Add(std::bit_cast<std::uint64_t>(result.Coefficient));
                hash.Add(result.TotalDamageText);
                hash.Add(result.CoefficientText);
            }
        }
        return hash.Value;
    });
    EXPECT_EQ(Hex(digest), "0x68BD2CD66B9FB81B");
}

} // namespace
