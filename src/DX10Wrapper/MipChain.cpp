/*
 * Prepares RGBA bitmaps on the CPU for upload: PremultiplyAlpha scales colour by alpha in place,
 * HalveBitmap box-filters one level into a new bitmap, and MipChain repeats that halving from a
 * shared top level down to 1 x 1. The chain keeps every bitmap alive and exposes each as a Surface
 * pointing into that bitmap's pixels, so its levels are usable only while the MipChain exists.
 */
#include "DX10Wrapper/MipChain.h"

#include <algorithm>

namespace DX10Wrapper
{

void PremultiplyAlpha(Vesk::Bitmap& bitmap)
{
    for (int y = 0; y < bitmap.height; ++y)
    {
        Vesk::Color* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.width; ++x)
        {
            Vesk::Color& p = row[x];
            // The product is formed in int, so it cannot wrap: r = 200 with a = 128 gives 25600 /
            // 255 = 100.
            p.r = static_cast<unsigned char>(p.r * p.a / 255);
            p.g = static_cast<unsigned char>(p.g * p.a / 255);
            p.b = static_cast<unsigned char>(p.b * p.a / 255);
        }
    }
}

Vesk::Bitmap* HalveBitmap(Vesk::Bitmap& source)
{
    const int width = std::max(1, source.width / 2), height = std::max(1, source.height / 2);
    Vesk::Bitmap* result = new Vesk::Bitmap(width, height);
    // Clamping to these makes a 1-wide or 1-high source reuse its only column or row; a 5 x 3
    // source gives 2 x 1, and its column 4 and row 2 are never read.
    const int lastX = source.width - 1, lastY = source.height - 1;
    for (int y = 0; y < height; ++y)
    {
        const Vesk::Color* top = source.Row(std::min(2 * y, lastY));
        const Vesk::Color* bottom = source.Row(std::min(2 * y + 1, lastY));
        Vesk::Color* out = result->Row(y);
        for (int x = 0; x < width; ++x)
        {
            const int left = std::min(2 * x, lastX), right = std::min(2 * x + 1, lastX);
            const Vesk::Color& a = top[left];
            const Vesk::Color& b = top[right];
            const Vesk::Color& c = bottom[right];
            const Vesk::Color& d = bottom[left];
            out[x] = Vesk::Color(static_cast<unsigned char>((a.r + b.r + c.r + d.r) >> 2),
                                 static_cast<unsigned char>((a.g + b.g + c.g + d.g) >> 2),
                                 static_cast<unsigned char>((a.b + b.b + c.b + d.b) >> 2),
                                 static_cast<unsigned char>((a.a + b.a + c.a + d.a) >> 2));
        }
    }
    return result;
}

Vesk::Surface SurfaceOf(Vesk::Bitmap& bitmap)
{
    return Vesk::Surface{bitmap.width, bitmap.height, bitmap.pitch, bitmap.pixels};
}

MipChain::MipChain(Vesk::Bitmap* top)
{
    bitmaps.Add(Vesk::Managed<Vesk::Bitmap>::Share(top));
    // A 5 x 3 top gives 5 x 3, then 2 x 1, then 1 x 1, which is three levels.
    while (bitmaps[bitmaps.Count() - 1]->width > 1 || bitmaps[bitmaps.Count() - 1]->height > 1)
        bitmaps.Add(Vesk::Managed<Vesk::Bitmap>(HalveBitmap(*bitmaps[bitmaps.Count() - 1])));
    for (Vesk::Managed<Vesk::Bitmap>& level : bitmaps)
        levels.Add(SurfaceOf(*level));
}

} // namespace DX10Wrapper
