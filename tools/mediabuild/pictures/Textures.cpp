#include "pictures/Textures.h"

#include "core/Noise.h"
#include "core/Rng.h"
#include "pictures/Image.h"

#include <algorithm>
#include <cmath>

namespace media
{
namespace
{

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct EnvTint
{
    Color deep, lit, highlight;
    uint32_t seed;
};

// A lit sphere seen from the front: the colour a surface shows when its normal faces each way.
// Light pours from above (the picture's top) through wavy caustics; the sides glow at grazing angles.
Image EnvironmentMap(const EnvTint& tint)
{
    Image image(256, 256);
    image.Fill(
        [&](float u, float v)
        {
            float x = 2 * u - 1, y = 1 - 2 * v; // y up
            float r = std::min(std::hypot(x, y), 1.0f);
            float up = y, facing = std::sqrt(std::max(1 - r * r, 0.0f));
            float caustic = std::pow(1 - std::fabs(PeriodicNoise(x * 4 + 9, y * 4 + 9, 64, tint.seed)), 6.0f);
            float fromAbove = SmoothStep(-0.6f, 1.0f, up);
            Color c = Mix(tint.deep, tint.lit, fromAbove);
            c = Mix(c, tint.highlight,
                    Clamp01(caustic * fromAbove * 0.8f + std::pow(1 - facing, 3.0f) * 0.35f));
            return c;
        });
    return image;
}

Image Displacement()
{
    Image image(256, 256);
    image.Fill(
        [](float u, float v)
        {
            float dunes =
                0.5f + 0.5f * std::sin(2 * kPi * (3 * u + v) + 2.5f * PeriodicNoise(u * 4, v * 4, 4, 8101));
            float h = 0.55f * dunes + 0.45f * (0.5f + 0.5f * PeriodicFbm(u * 8, v * 8, 8, 4, 8102));
            // Kept low: the floor's shader lifts the ground by tens of units per unit of height.
            h = 0.05f + 0.4f * h;
            return Color{h, h, h, 1};
        });
    return image;
}

Image SkyGradient()
{
    // Rows from the surface (top) to the abyss (bottom).
    const Color surface{0.55f, 0.90f, 0.92f}, shallow{0.10f, 0.45f, 0.55f}, middle{0.02f, 0.16f, 0.24f},
        abyss{0.0f, 0.02f, 0.05f};
    Image image(64, 256);
    image.Fill(
        [&](float, float v)
        {
            float up = 1 - v;
            if (up > 0.75f)
                return Mix(shallow, surface, std::pow((up - 0.75f) / 0.25f, 2.0f));
            if (up > 0.5f)
                return Mix(middle, shallow, (up - 0.5f) / 0.25f);
            return Mix(abyss, middle, std::pow(up / 0.5f, 1.5f));
        });
    return image;
}

// Soft round dots scattered over a square picture so that they wrap around its edges: the light
// each pixel receives, 0 and up.
std::vector<float> ScatterDots(int size, int count, float minRadius, float maxRadius, uint64_t seed)
{
    std::vector<float> light(static_cast<size_t>(size) * size, 0.0f);
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
    {
        float cx = rng.Range(0, static_cast<float>(size)), cy = rng.Range(0, static_cast<float>(size));
        float radius = rng.Range(minRadius, maxRadius), strength = rng.Range(0.3f, 1.0f);
        int reach = static_cast<int>(radius * 2.5f) + 1;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                int x = ((static_cast<int>(cx) + dx) % size + size) % size,
                    y = ((static_cast<int>(cy) + dy) % size + size) % size;
                float d = std::hypot(static_cast<float>(dx) + std::floor(cx) - cx,
                                     static_cast<float>(dy) + std::floor(cy) - cy);
                light[static_cast<size_t>(y) * size + x] += strength * std::exp(-d * d / (radius * radius));
            }
    }
    return light;
}

// Soft motes of marine snow.
Image SkyDots()
{
    constexpr int kSize = 512;
    std::vector<float> light = ScatterDots(kSize, 420, 1.0f, 4.5f, 8201);
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            float l = Clamp01(light[static_cast<size_t>(y) * kSize + x]);
            image.Set(x, y, {l * 0.85f, l * 0.95f, l, 1});
        }
    return image;
}

// Tangent-space normals (x right, y up, z out of the skin) of small overlapping scales and pores.
Image SkinNormals()
{
    constexpr int kSize = 256;
    auto height = [](float u, float v)
    {
        float cellsU = u * 16, cellsV = v * 16 + (static_cast<int>(std::floor(u * 16)) % 2) * 0.5f;
        float fu = cellsU - std::floor(cellsU) - 0.5f, fv = cellsV - std::floor(cellsV) - 0.5f;
        float scale = std::max(0.0f, 1 - 4 * (fu * fu + fv * fv));
        return 0.6f * scale + 0.4f * PeriodicFbm(u * 8, v * 8, 8, 3, 8301);
    };
    Image image(kSize, kSize);
    const float h = 1.0f / kSize;
    image.Fill(
        [&](float u, float v)
        {
            float dx = (height(std::fmod(u + h, 1.0f), v) - height(std::fmod(u - h + 1, 1.0f), v)) * 0.5f / h;
            float dy = (height(u, std::fmod(v + h, 1.0f)) - height(u, std::fmod(v - h + 1, 1.0f))) * 0.5f / h;
            Vec3 n = Normalized({-dx * 0.02f, dy * 0.02f, 1});
            return Color{0.5f + 0.5f * n.x, 0.5f + 0.5f * n.y, 0.5f + 0.5f * n.z, 1};
        });
    return image;
}

Image Bubble()
{
    Image image(64, 64);
    image.Fill(
        [](float u, float v)
        {
            float r = std::hypot(2 * u - 1, 2 * v - 1);
            float body = 1 - SmoothStep(0.0f, 1.0f, r);
            float rim = std::exp(-std::pow((r - 0.78f) / 0.1f, 2.0f)) * 0.6f;
            float glint = std::exp(-(std::pow(u - 0.36f, 2.0f) + std::pow(v - 0.34f, 2.0f)) / 0.006f) * 0.8f;
            float a = Clamp01(body * body * 0.9f + rim + glint);
            return Color{0.8f + 0.2f * glint, 0.95f, 1.0f, a};
        });
    return image;
}

// Range rings with a crosshair and bearing ticks, bright on black.
Image RadarRings()
{
    Image image(256, 256);
    image.Fill(
        [](float u, float v)
        {
            float x = 2 * u - 1, y = 2 * v - 1, r = std::hypot(x, y);
            float rings = std::exp(-std::pow(std::fmod(r * 4 + 0.02f, 1.0f) - 0.02f, 2.0f) / 0.0004f);
            float cross = std::exp(-x * x / 0.00004f) + std::exp(-y * y / 0.00004f);
            float angle = std::atan2(y, x) / (2 * kPi) * 36;
            float ticks =
                r > 0.9f && r < 0.98f ? std::exp(-std::pow(angle - std::round(angle), 2.0f) / 0.004f) : 0;
            float l = Clamp01((rings + cross * 0.5f + ticks) * (r < 1 ? 1 : 0));
            return Color{l, l, l, 1};
        });
    return image;
}

Image RadarGrid()
{
    Image image(256, 256);
    image.Fill(
        [](float u, float v)
        {
            auto line = [](float t)
            {
                float f = t * 16 - std::round(t * 16);
                return std::exp(-f * f / 0.003f);
            };
            float l = Clamp01(std::max(line(u), line(v)) * 0.8f);
            return Color{l, l, l, 1};
        });
    return image;
}

// Echoes (soft blips) over faint speckle and scan lines; tiles.
Image RadarNoise()
{
    constexpr int kSize = 256;
    std::vector<float> blips = ScatterDots(kSize, 40, 1.5f, 3.5f, 8402);
    Image image(kSize, kSize);
    Rng rng(8401);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            float speckle = rng.Unit();
            float scan = 0.5f + 0.5f * std::sin(static_cast<float>(y) / kSize * 2 * kPi * 64);
            float l = Clamp01(speckle * speckle * 0.4f * scan + blips[static_cast<size_t>(y) * kSize + x]);
            image.Set(x, y, {l, l, l, 1});
        }
    return image;
}

} // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeTextures()
{
    // env: cool teal for the floor's weeds, the wreck's hull and the plants; env2: brighter green
    // for fish, jellyfish and the floor; env3: rust for the wreck's fittings; env4: a warm glow for
    // the giant's eyes.
    const EnvTint env{{0.03f, 0.12f, 0.16f}, {0.35f, 0.72f, 0.74f}, {0.85f, 1.0f, 0.95f}, 8001};
    const EnvTint env2{{0.04f, 0.16f, 0.12f}, {0.45f, 0.85f, 0.65f}, {0.9f, 1.0f, 0.85f}, 8002};
    const EnvTint env3{{0.12f, 0.06f, 0.04f}, {0.62f, 0.42f, 0.28f}, {0.95f, 0.85f, 0.6f}, 8003};
    const EnvTint env4{{0.25f, 0.04f, 0.02f}, {1.0f, 0.55f, 0.2f}, {1.0f, 0.95f, 0.7f}, 8004};
    return {
        {"Data/env.jpg", EncodeJpeg(EnvironmentMap(env))},
        {"Data/env2.jpg", EncodeJpeg(EnvironmentMap(env2))},
        {"Data/env3.jpg", EncodeJpeg(EnvironmentMap(env3))},
        {"Data/env4.jpg", EncodeJpeg(EnvironmentMap(env4))},
        {"Data/disp.jpg", EncodeJpeg(Displacement(), 95)},
        {"Data/skydome-grad.jpg", EncodeJpeg(SkyGradient(), 95)},
        {"Data/skydome-dots.jpg", EncodeJpeg(SkyDots())},
        {"Data/squid/normalmapl.jpg", EncodeJpeg(SkinNormals(), 95)},
        {"Data/bubble.png", EncodePng(Bubble())},
        {"Data/radar/a.jpg", EncodeJpeg(RadarRings())},
        {"Data/radar/b.jpg", EncodeJpeg(RadarGrid())},
        {"Data/radar/c.jpg", EncodeJpeg(RadarNoise())},
    };
}

} // namespace media
