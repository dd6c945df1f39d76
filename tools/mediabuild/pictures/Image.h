// RGBA pictures in memory and their PNG and JPEG encodings.
//
// Pixels are 8-bit red, green, blue, alpha, top row first (the demo uploads textures bottom row
// first, so v = 0 is the last row here). Encoders are deterministic: no time chunk, fixed quality
// and compression settings. JPEG files are written with three colour components (the demo's
// decoder also takes grayscale, but colour keeps every texture on one path); PNG files are RGB, or
// RGBA when the picture has any transparency.
#pragma once

#include "core/Vec.h"

#include <cstdint>
#include <vector>

namespace media
{

struct Color
{
    float r = 0, g = 0, b = 0, a = 1;
};

inline Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

class Image
{
public:
    Image(int width, int height)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height * 4, 0)
    {
    }

    // Values are clamped to [0, 1] and rounded.
    void Set(int x, int y, Color c);
    Color Get(int x, int y) const;
    uint8_t* Pixel(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    // Calls f(u, v) for every pixel centre, u and v in [0, 1), v = 0 at the top row.
    template <class F> void Fill(F f)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y,
                    f((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                      (static_cast<float>(y) + 0.5f) / static_cast<float>(height)));
    }

    int width, height;
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> EncodePng(const Image& image);
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 90);

} // namespace media
