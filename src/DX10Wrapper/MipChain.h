// CPU work on RGBA bitmaps before they become textures: premultiplying colour by alpha, and the
// chain of mip levels, each halving the one before (rounded down, at least 1) down to 1 x 1.
// Does not filter beyond a 2 x 2 box: with odd sizes the last column or row of a level does not
// reach the next one, which is what the demo's pictures were made with.
#pragma once

#include "DX10Wrapper/Surface.h"

#include <Vesk/Array.h>
#include <Vesk/Managed.h>
#include <Vesk/Map2D.h>

namespace DX10Wrapper
{

// Each of red, green and blue becomes floor(c * a / 255).
void PremultiplyAlpha(Vesk::Bitmap& bitmap);

// The next level: each pixel is the truncated per-channel average of a 2 x 2 block, coordinates
// clamped to the last column and row.
Vesk::Bitmap* HalveBitmap(Vesk::Bitmap& source);

Vesk::Surface SurfaceOf(Vesk::Bitmap& bitmap);

class MipChain
{
public:
    Vesk::Array<Vesk::Surface> levels; // level 0 first

    // Shares the top level and makes every further level; keeps them all alive.
    explicit MipChain(Vesk::Bitmap* top);

private:
    Vesk::Array<Vesk::Managed<Vesk::Bitmap>> bitmaps;
};

} // namespace DX10Wrapper
