#include <Vesk/Trig.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// How far a double lies from the long-double reference, in units of the reference's last place.
double UlpsFrom(double value, long double reference)
{
    const double rounded = static_cast<double>(reference);
    const double ulp = std::nextafter(std::fabs(rounded), INFINITY) - std::fabs(rounded);
    return static_cast<double>((static_cast<long double>(value) - reference) / ulp);
}

void ExpectNearReference(double x, double tanUlps = 2.5)
{
    SCOPED_TRACE(testing::Message() << std::hexfloat << "x = " << x);
    EXPECT_LE(std::fabs(UlpsFrom(Vesk::Sin(x), sinl(x))), 1.0);
    EXPECT_LE(std::fabs(UlpsFrom(Vesk::Cos(x), cosl(x))), 1.0);
    EXPECT_LE(std::fabs(UlpsFrom(Vesk::Tan(x), tanl(x))), tanUlps);
}

// Angles across the whole range: small ones, the edge of the first octant, multiples of pi/2 that
// lose most bits to the reduction, what the plant's doubling turns reach, the largest doubles.
constexpr double kAngles[] = {
    0.0,
    -0.0,
    1e-300,
    0x1p-1074,
    0.5,
    -0x1.921fb54442d18p-1, // pi/4
    0x1.921fb54442d19p-1,
    0x1.921fb54442d18p+0, // pi/2
    3.141592653589793,
    -4.71238898038469,
    6.283185307179586,
    10.0,
    -100.5,
    12345.678,
    0x1.6ac5b262ca1ffp+849, // a double within 2^-61 of a multiple of pi/2
    0x1.8p+52,
    1e22,
    -1e22,
    0x1p+1000,
    1.7976931348623157e308,
    -1.7976931348623157e308,
};
} // namespace

TEST(Trig, DoublesWithinOneUlpOfTheLongDoubleReference)
{
    for (double x : kAngles)
        ExpectNearReference(x);
}

TEST(Trig, DoublesOfEveryExponentWithinOneUlp)
{
    // Bit patterns from a fixed generator: every exponent and sign turns up.
    uint64_t state = 88172645463325252u;
    for (int i = 0; i < 20000; ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double x = 0;
        std::memcpy(&x, &state, sizeof x);
        if (std::isfinite(x))
            ExpectNearReference(x);
    }
}

TEST(Trig, FloatsAreTheReferenceRoundedOnce)
{
    // The doubling of a plant's turn: each one a float argument, up to the largest float.
    for (float x = 0.1f; std::isfinite(x); x *= 2)
    {
        for (float a : {x, -x, std::nextafter(x, 0.0f)})
        {
            SCOPED_TRACE(testing::Message() << std::hexfloat << "x = " << a);
            EXPECT_EQ(Vesk::Sin(a), static_cast<float>(sinl(a)));
            EXPECT_EQ(Vesk::Cos(a), static_cast<float>(cosl(a)));
        }
    }
    EXPECT_EQ(Vesk::Sin(FLT_MAX), static_cast<float>(sinl(FLT_MAX)));
    EXPECT_EQ(Vesk::Cos(FLT_MIN), 1.0f);
    EXPECT_EQ(Vesk::Tan(0.5f), static_cast<float>(tanl(0.5f)));
}

TEST(Trig, SignsAndSpecialValues)
{
    EXPECT_TRUE(std::signbit(Vesk::Sin(-0.0)));
    EXPECT_TRUE(std::signbit(Vesk::Tan(-0.0f)));
    EXPECT_EQ(Vesk::Cos(-0.0), 1.0);
    for (double x : {HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN()})
    {
        EXPECT_TRUE(std::isnan(Vesk::Sin(x)));
        EXPECT_TRUE(std::isnan(Vesk::Cos(x)));
        EXPECT_TRUE(std::isnan(Vesk::Tan(x)));
        EXPECT_TRUE(std::isnan(Vesk::Sin(float(x))));
    }
}
