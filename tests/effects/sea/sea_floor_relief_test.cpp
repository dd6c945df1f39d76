// The floor's relief measured under the tile model: what the floor's vertex shader once fetched
// from the height map, read the way the GPU's linear, wrapping sampler reads it.
#include "effects/sea/SeaFloorRelief.h"

#include <gtest/gtest.h>

namespace
{
using V3 = Vesk::Vector3t<float>;

// A 4 x 4 picture, top row first, whose red channel is 16 * column + 64 * (3 - row): it rises to
// the right and, in texture coordinates (v = 0 at the bottom row), upwards.
Vesk::Managed<Vesk::Bitmap> Ramp()
{
    Vesk::Managed<Vesk::Bitmap> bitmap(new Vesk::Bitmap(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap->At(x, y) = Vesk::Color(static_cast<unsigned char>(16 * x + 64 * (3 - y)), 7, 7, 255);
    return bitmap;
}

float Red(int value)
{
    return float(value) / 255.0f;
}

TEST(SeaFloorRelief, SamplesAsALinearWrappingSamplerWithTheBottomRowAtVZero)
{
    Vesk::Managed<Vesk::Bitmap> ramp = Ramp();
    const struct
    {
        const char* where;
        float u, v, expected;
    } cases[] = {
        {"the centre of the bottom-left texel", 0.125f, 0.125f, Red(0)},
        {"the centre of the top-right texel", 0.875f, 0.875f, Red(48 + 192)},
        {"half way between two texels of the bottom row", 0.25f, 0.125f, Red(8)},
        {"half way up between the lowest two rows", 0.125f, 0.25f, Red(32)},
        {"the left edge, blending in the right column", 0.0f, 0.125f, Red(24)},
        {"one whole repeat further", 1.125f, -0.875f, Red(0)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Demo::SampleHeight(*ramp, c.u, c.v), c.expected, 1e-5f) << c.where;
}

TEST(SeaFloorRelief, EveryTileReadsTheSameReliefUnderTheSameVertex)
{
    Vesk::Managed<Vesk::Bitmap> ramp = Ramp();
    // The tile model is 25 units wide and is scaled to one 800-unit repeat of the map, so tile
    // units times 0.04 are map coordinates.
    Vesk::Array<V3> positions;
    for (V3 p : {V3(12.5f, 12.5f, 0), V3(12.5f - 25, 12.5f + 50, 4), V3(-3.125f, -9.375f, 0)})
        positions.Add(p);
    const Vesk::Array<Demo::Relief> relief = Demo::MeasureRelief(positions, *ramp);
    ASSERT_EQ(relief.Count(), 3);
    // Map (0.5, 0.5), between the middle texels: the picture rises 16 / 255 a texel (a quarter
    // of the map) to the right and 64 / 255 a texel upwards.
    EXPECT_NEAR(relief[0].height, Red(24 + 96), 1e-5f);
    EXPECT_NEAR(relief[0].slopeX, Red(16) * 4, 1e-3f);
    EXPECT_NEAR(relief[0].slopeY, Red(64) * 4, 1e-3f);
    // Whole tiles away, the same point of the map.
    EXPECT_NEAR(relief[1].height, relief[0].height, 1e-5f);
    EXPECT_NEAR(relief[1].slopeX, relief[0].slopeX, 1e-3f);
    EXPECT_NEAR(relief[1].slopeY, relief[0].slopeY, 1e-3f);
    // Map (-0.125, -0.375) wraps to (0.875, 0.625): the centre of texel column 3, texture row 2.
    EXPECT_NEAR(relief[2].height, Red(48 + 128), 1e-5f);
}
} // namespace
