#include <Vesk/Trig.h>

#include <bit>
#include <cmath>
#include <cstdint>

// Plain IEEE double arithmetic only: the splits below rely on every product being rounded on its
// own, so this file is built with contraction into fused multiply-adds turned off.
namespace Vesk
{
namespace
{
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// The binary fraction of 2/pi, 64 bits a word, behind one word of zeros that stand for the bits
// an angle just above pi/4 reads before the point. Its 1280 bits reach the 192 that the largest
// double reads from bit 970 on. (Made with integer arithmetic from Machin's formula for pi, and
// checked against a second such formula.)
constexpr u64 kTwoOverPi[] = {
    0x0000000000000000, 0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041, 0xFE5163ABDEBBC561,
    0xB7246E3A424DD2E0, 0x06492EEA09D1921C, 0xFE1DEB1CB129A73E, 0xE88235F52EBB4484, 0xE99C7026B45F7E41,
    0x3991D639835339F4, 0x9C845F8BBDF9283B, 0x1FF897FFDE05980F, 0xEF2F118B5A0A6D1F, 0x6D367ECF27CB09B7,
    0x4F463F669E5FEA2D, 0x7527BAC7EBE5F17B, 0x3D0739F78A5292EA, 0x6BFB5FB11F8D5D08, 0x56033046FC7B6BAB,
    0xF0CFBC209AF4361D,
};

// pi/2 as the sum of two doubles.
constexpr double kHalfPiHigh = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLow = 0x1.1a62633145c07p-54;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// An angle as hi + lo (|lo| below half an ulp of hi), within an eighth of a turn of zero, and how
// many quarter turns were taken off it (modulo 4).
struct Reduced
{
    double hi;
    double lo;
    unsigned quadrant;
};

// a * b exactly, as the rounded product and its error (Dekker's product of Veltkamp's halves).
void ExactProduct(double a, double b, double& product, double& error)
{
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const double ca = kSplitter * a, cb = kSplitter * b;
    const double aHigh = ca - (ca - a), aLow = a - aHigh;
    const double bHigh = cb - (cb - b), bLow = b - bHigh;
    product = a * b;
    error = ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}

// 192 bits of 2/pi from bit `first` on (bit 1 is the first after the point; bits at 0 and
// below are zeros), as three words, most significant first.
void TwoOverPiBits(int first, u64 (&bits)[3])
{
    const int at = first + 63;
    const int word = at / 64, shift = at % 64;
    for (int i = 0; i < 3; ++i)
    {
        const u64 high = kTwoOverPi[word + i], low = kTwoOverPi[word + i + 1];
        bits[i] = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    }
}

// An unsigned 128-bit value times 2^scale as hi + lo, both exact truncations of its top 106 bits.
void ToDoubleDouble(u128 value, int scale, double& hi, double& lo)
{
    const u64 top = u64(value >> 64);
    const int zeros = top != 0 ? std::countl_zero(top) : 64 + std::countl_zero(u64(value));
    value <<= zeros; // the leading one at bit 127
    scale -= zeros;
    const u64 highBits = u64(value >> 75);                       // 53 bits
    const u64 lowBits = u64(value >> 22) & ((u64(1) << 53) - 1); // the next 53
    hi = std::ldexp(double(highBits), scale + 75);
    lo = std::ldexp(double(lowBits), scale + 22);
}

// Payne and Hanek's reduction: |angle| * 2/pi modulo 4, with only the bits of 2/pi that reach the
// integer's lowest two bits and the fraction's first 128. For |angle| above pi/4.
Reduced ReduceLarge(double magnitude)
{
    int exponent = 0;
    const double mantissa = std::frexp(magnitude, &exponent); // magnitude = mantissa * 2^exponent
    const u64 m = u64(std::ldexp(mantissa, 53));              // 53-bit integer
    const int k = exponent - 53;                              // magnitude = m * 2^k
    // The bits of 2/pi before bit k - 1 add whole turns (multiples of 4) to m * 2^k * 2/pi: left out.
    u64 bits[3];
    TwoOverPiBits(k - 1, bits);
    // m times the 192 bits, 256 bits in four words (most significant first), is |angle| * 2/pi
    // modulo 4 times 2^190: the quadrant in bits 190 and 191, the fraction below.
    u128 acc = u128(m) * bits[2];
    const u64 p3 = u64(acc);
    acc = (acc >> 64) + u128(m) * bits[1];
    const u64 p2 = u64(acc);
    acc = (acc >> 64) + u128(m) * bits[0];
    const u64 p1 = u64(acc);
    unsigned quadrant = unsigned(p1 >> 62);
    u128 fraction = (u128(p1) << 66) | (u128(p2) << 2) | (p3 >> 62); // its first 128 bits
    // The fraction, taken into [-1/2, 1/2) so the remainder is within a quarter of pi either way.
    bool negative = false;
    if (fraction >> 127)
    {
        fraction = ~fraction + 1; // 1 - fraction
        negative = true;
        quadrant = (quadrant + 1) & 3;
    }
    if (fraction == 0)
        return {0.0, 0.0, quadrant};
    double fHigh = 0, fLow = 0;
    ToDoubleDouble(fraction, -128, fHigh, fLow);
    // times pi/2, in double-double
    double product = 0, error = 0;
    ExactProduct(fHigh, kHalfPiHigh, product, error);
    error += fHigh * kHalfPiLow + fLow * kHalfPiHigh;
    const double hi = product + error;
    const double lo = error - (hi - product);
    return negative ? Reduced{-hi, -lo, quadrant} : Reduced{hi, lo, quadrant};
}

// Taylor's series, to the terms below the last bit within a quarter of pi: sin x = x + x^3 S(x^2),
// cos x = 1 - x^2 / 2 + x^4 C(x^2).
double SinTail(double z)
{
    constexpr double s[] = {-1.0 / 6,
                            1.0 / 120,
                            -1.0 / 5040,
                            1.0 / 362880,
                            -1.0 / 39916800,
                            1.0 / 6227020800.0,
                            -1.0 / 1307674368000.0,
                            1.0 / 355687428096000.0,
                            -1.0 / 121645100408832000.0};
    double p = s[8];
    for (int i = 7; i >= 0; --i)
        p = p * z + s[i];
    return p;
}

double CosTail(double z)
{
    constexpr double c[] = {1.0 / 24,
                            -1.0 / 720,
                            1.0 / 40320,
                            -1.0 / 3628800,
                            1.0 / 479001600,
                            -1.0 / 87178291200.0,
                            1.0 / 20922789888000.0,
                            -1.0 / 6402373705728000.0,
                            1.0 / 2432902008176640000.0};
    double p = c[8];
    for (int i = 7; i >= 0; --i)
        p = p * z + c[i];
    return p;
}

// sin(hi + lo) for |hi + lo| <= pi/4.
double SinNear(double hi, double lo)
{
    const double z = hi * hi;
    return hi + (hi * z * SinTail(z) + lo * (1 - 0.5 * z));
}

// cos(hi + lo) for |hi + lo| <= pi/4. 1 - z/2 is formed with its rounding error kept.
double CosNear(double hi, double lo)
{
    const double z = hi * hi;
    const double half = 0.5 * z;
    const double w = 1 - half;
    return w + (((1 - w) - half) + (z * z * CosTail(z) - hi * lo));
}

int ExponentOf(double value)
{
    return int((std::bit_cast<u64>(value) >> 52) & 0x7ff);
}

// Cody and Waite's reduction for the angles a frame meets: pi/2 in three pieces of 33 bits, each
// product with the quarter-turn count exact below 2^20 turns; the second and third pieces are
// taken only when the first leaves too few bits. Far cheaper than the general reduction.
constexpr double kMediumLimit = 0x1.921fb54442d18p+19; // 2^19 quarter turns
Reduced ReduceMedium(double magnitude)
{
    constexpr double kTwoOverPiRounded = 0x1.45f306dc9c883p-1;
    constexpr double kPiece1 = 0x1.921fb544p+0, kPiece1Tail = 0x1.0b4611a626331p-34;
    constexpr double kPiece2 = 0x1.0b4611a6p-34, kPiece2Tail = 0x1.3198a2e037073p-69;
    constexpr double kPiece3 = 0x1.3198a2ep-69, kPiece3Tail = 0x1.b839a252049c1p-104;
    const int turns = int(magnitude * kTwoOverPiRounded + 0.5);
    const double n = double(turns);
    double r = magnitude - n * kPiece1;
    double w = n * kPiece1Tail;
    double hi = r - w;
    const int exponent = ExponentOf(magnitude);
    if (exponent - ExponentOf(hi) > 16)
    {
        double t = r;
        w = n * kPiece2;
        r = t - w;
        w = n * kPiece2Tail - ((t - r) - w);
        hi = r - w;
        if (exponent - ExponentOf(hi) > 49)
        {
            t = r;
            w = n * kPiece3;
            r = t - w;
            w = n * kPiece3Tail - ((t - r) - w);
            hi = r - w;
        }
    }
    const double lo = (r - hi) - w;
    return {hi, lo, unsigned(turns) & 3};
}

Reduced Reduce(double magnitude)
{
    if (magnitude <= kQuarterPi)
        return {magnitude, 0.0, 0};
    if (magnitude < kMediumLimit)
        return ReduceMedium(magnitude);
    return ReduceLarge(magnitude);
}

double OfQuadrant(const Reduced& r, unsigned quadrant, bool cosine)
{
    // sin, cos, -sin, -cos for sine's quadrants; cosine starts a quarter turn later.
    switch ((quadrant + (cosine ? 1 : 0)) & 3)
    {
    case 0:
        return SinNear(r.hi, r.lo);
    case 1:
        return CosNear(r.hi, r.lo);
    case 2:
        return -SinNear(r.hi, r.lo);
    default:
        return -CosNear(r.hi, r.lo);
    }
}
} // namespace

double Sin(double angle)
{
    if (!std::isfinite(angle))
        return angle - angle; // NaN
    const Reduced r = Reduce(std::fabs(angle));
    const double s = OfQuadrant(r, r.quadrant, false);
    return std::signbit(angle) ? -s : s;
}

double Cos(double angle)
{
    if (!std::isfinite(angle))
        return angle - angle;
    const Reduced r = Reduce(std::fabs(angle));
    return OfQuadrant(r, r.quadrant, true);
}

double Tan(double angle)
{
    if (!std::isfinite(angle))
        return angle - angle;
    const Reduced r = Reduce(std::fabs(angle));
    const double t = OfQuadrant(r, r.quadrant, false) / OfQuadrant(r, r.quadrant, true);
    return std::signbit(angle) ? -t : t;
}

} // namespace Vesk
