// The 80-bit arithmetic, done by MPFR at 64 bits of precision directly on the TExtended's own
// significand: an MPFR number of one 64-bit limb has exactly the x87 significand layout, and
// with 32-bit limbs it is the same 64 bits split in two, the low half first. Products of normal
// values are worked out on the integers instead.
#include "calc.h"

#define MPFR_USE_INTMAX_T
#include <mpfr.h>

static_assert(GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32, "limbs of 32 or 64 bits");

namespace {

constexpr mpfr_prec_t Precision = 64;
constexpr int LimbCount = 64 / GMP_NUMB_BITS;

void ToLimbs(std::uint64_t significand, mp_limb_t (&limbs)[LimbCount])
{
    if constexpr (LimbCount == 1) {
        limbs[0] = significand;
    } else {
        limbs[0] = static_cast<mp_limb_t>(significand);
        limbs[1] = static_cast<mp_limb_t>(significand >> 32);
    }
}

std::uint64_t FromLimbs(const mp_limb_t (&limbs)[LimbCount])
{
    if constexpr (LimbCount == 1)
        return limbs[0];
    else
        return std::uint64_t{limbs[1]} << 32 | limbs[0];
}

// An MPFR view of one TExtended value; Result() packs the view back.
class TView {
public:
    TView() { mpfr_custom_init_set(Value, MPFR_ZERO_KIND, 0, Precision, Limbs); }

    explicit TView(TExtended x)
    {
        ToLimbs(x.Significand, Limbs);
        const int sign = (x.SignExponent & TExtended::SignBit) ? -1 : 1;
        if (x.Significand == 0) {
            mpfr_custom_init_set(Value, sign * MPFR_ZERO_KIND, 0, Precision, Limbs);
        } else {
            // MPFR's significand lies in [1/2, 1), the x87 one in [1, 2).
            const mpfr_exp_t exponent =
                (x.SignExponent & TExtended::ExponentMask) - TExtended::ExponentBias + 1;
            mpfr_custom_init_set(Value, sign * MPFR_REGULAR_KIND, exponent, Precision, Limbs);
        }
    }

    TView(const TView &) = delete;
    TView &operator=(const TView &) = delete;

    mpfr_ptr operator*() { return Value; }

    TExtended Result() const
    {
        const std::uint16_t sign = mpfr_signbit(Value) ? TExtended::SignBit : 0;
        if (mpfr_zero_p(Value))
            return {0, sign};
        const auto exponent =
            static_cast<std::uint16_t>(mpfr_get_exp(Value) + TExtended::ExponentBias - 1);
        return {FromLimbs(Limbs), static_cast<std::uint16_t>(sign | exponent)};
    }

private:
    mp_limb_t Limbs[LimbCount] = {};
    mpfr_t Value;
};

// The product of two normal values worked out on the significands' 128-bit product, which the
// calculation's hot path asks for: MPFR's general path costs some three times as much, five
// times under an emulated processor. Gives false, and leaves the product to MPFR, for zero and
// for what lies outside the normal range.
bool MultiplyNormal(TExtended a, TExtended b, TExtended &product)
{
    const int ea = a.SignExponent & TExtended::ExponentMask;
    const int eb = b.SignExponent & TExtended::ExponentMask;
    if (!(a.Significand >> 63) || !(b.Significand >> 63) || ea == 0 || eb == 0 ||
        ea == TExtended::ExponentMask || eb == TExtended::ExponentMask)
        return false;
    // From 32-bit halves, since 32-bit processors have no 128-bit integer type.
    const std::uint64_t al = a.Significand & 0xFFFFFFFF, ah = a.Significand >> 32;
    const std::uint64_t bl = b.Significand & 0xFFFFFFFF, bh = b.Significand >> 32;
    const std::uint64_t ll = al * bl, lh = al * bh, hl = ah * bl;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFF) + (hl & 0xFFFFFFFF);
    std::uint64_t high = ah * bh + (lh >> 32) + (hl >> 32) + (middle >> 32);
    std::uint64_t low = middle << 32 | (ll & 0xFFFFFFFF);
    // Both significands lie in [2^63, 2^64), so the product lies in [2^126, 2^128).
    int exponent = ea + eb - TExtended::ExponentBias;
    if (high >> 63) {
        ++exponent;
    } else {
        high = high << 1 | low >> 63;
        low <<= 1;
    }
    constexpr std::uint64_t Half = 1ull << 63;
    if (low > Half || (low == Half && (high & 1))) {
        if (++high == 0) {
            high = Half;
            ++exponent;
        }
    }
    if (exponent <= 0 || exponent >= TExtended::ExponentMask)
        return false;
    const auto sign =
        static_cast<std::uint16_t>((a.SignExponent ^ b.SignExponent) & TExtended::SignBit);
    product = {high, static_cast<std::uint16_t>(sign | exponent)};
    return true;
}

template <typename Operation> TExtended Apply(TExtended a, TExtended b, Operation operation)
{
    TView x(a), y(b), result;
    operation(*result, *x, *y, MPFR_RNDN);
    return result.Result();
}

} // namespace

TExtended ExtendedFromDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto sign = static_cast<std::uint16_t>((bits >> 48) & TExtended::SignBit);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((1ull << 52) - 1);
    if (biased == 0 && fraction == 0)
        return {0, sign};
    int exponent = biased - 1023;
    if (biased == 0) {
        // Subnormal: normal in the wider exponent range of the 80-bit format.
        const int shift = std::countl_zero(fraction) - 11;
        fraction <<= shift;
        exponent = -1022 - shift;
    } else {
        fraction |= 1ull << 52;
    }
    return {fraction << 11,
            static_cast<std::uint16_t>(sign | (exponent + TExtended::ExponentBias))};
}

TExtended ExtendedPowerOfTen(int exponent)
{
    // 10^n = 5^n * 2^n, and 5^n fits 64 bits up to n = 27.
    if (exponent >= 0 && exponent <= 27) {
        std::uint64_t five = 1;
        for (int i = 0; i < exponent; ++i)
            five *= 5;
        TExtended power = ExtendedFromUInt(five);
        power.SignExponent += static_cast<std::uint16_t>(exponent);
        return power;
    }
    TView ten, result;
    mpfr_set_ui(*ten, 10, MPFR_RNDN);
    mpfr_pow_si(*result, *ten, exponent, MPFR_RNDN);
    return result.Result();
}

int BinaryExponent(TExtended x)
{
    return (x.SignExponent & TExtended::ExponentMask) - TExtended::ExponentBias;
}

TExtended operator+(TExtended a, TExtended b)
{
    return Apply(a, b, mpfr_add);
}
TExtended operator*(TExtended a, TExtended b)
{
    TExtended product;
    return MultiplyNormal(a, b, product) ? product : Apply(a, b, mpfr_mul);
}
TExtended operator/(TExtended a, TExtended b)
{
    return Apply(a, b, mpfr_div);
}

// Trunc and RoundToUInt work on the bits directly: they are exact, and the hot path of the
// calculation calls them.
std::int64_t Trunc(TExtended x)
{
    const int exponent = BinaryExponent(x);
    if (x.Significand == 0 || exponent < 0)
        return 0;
    const auto magnitude = static_cast<std::int64_t>(x.Significand >> (63 - exponent));
    return (x.SignExponent & TExtended::SignBit) ? -magnitude : magnitude;
}

std::uint64_t RoundToUInt(TExtended x)
{
    const int exponent = BinaryExponent(x);
    if (x.Significand == 0 || exponent < -1)
        return 0;
    if (exponent >= 63)
        return x.Significand;
    const int shift = 63 - exponent; // 1..64
    const std::uint64_t integer = shift == 64 ? 0 : x.Significand >> shift;
    const std::uint64_t rest = shift == 64 ? x.Significand : x.Significand & ((1ull << shift) - 1);
    const std::uint64_t half = 1ull << (shift - 1);
    return integer + (rest > half || (rest == half && (integer & 1)) ? 1 : 0);
}

double ToDouble(TExtended x)
{
    TView view(x);
    return mpfr_get_d(*view, MPFR_RNDN);
}
