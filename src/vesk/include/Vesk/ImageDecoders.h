// Image decoders: raw rows from a reader turned into RGBA bitmaps, plus the readers themselves.
#pragma once

#include <Vesk/ImageReader.h>
#include <Vesk/JpegReader.h>
#include <Vesk/Map2D.h>
#include <Vesk/PngReader.h>

namespace Vesk
{

// A new bitmap from width * height pixels of `format` in `buffer`: RGBA shares the buffer (no
// copy); RGB and luminance are expanded with alpha 255; anything else throws
// "Unsupported pixel format".
Bitmap* Decode(int format, int width, int height, Buffer* buffer);

} // namespace Vesk
