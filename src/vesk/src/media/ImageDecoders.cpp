// Image decoders: raw reader rows to RGBA bitmaps, keeping the rows in the order they came.
#include <Vesk/Exception.h>
#include <Vesk/ImageDecoders.h>

namespace Vesk
{

namespace
{

// Writes width * height pixels in one run through the pointer of row 0, so the bitmap's rows are
// treated as contiguous, and reads BytesPerPixel bytes of the buffer for each pixel.
template <int BytesPerPixel, class Expand>
Bitmap* Expanded(int width, int height, const Buffer* buffer, Expand expand)
{
    Bitmap* bitmap = new Bitmap(width, height);
    const unsigned char* source = buffer->data;
    Color* target = bitmap->Row(0);
    // Width is widened to long before the multiply, so the product is computed in long.
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i, source += BytesPerPixel)
        target[i] = expand(source);
    return bitmap;
}

} // namespace

Bitmap* Decode(int format, int width, int height, Buffer* buffer)
{
    switch (format)
    {
    case PixelFormatRGBA:
        // Needs no conversion: the bitmap is built over the buffer itself, from offset 0, with a
        // stride of 4 bytes per pixel.
        return new Bitmap(width, height, buffer, 0, width * 4);
    case PixelFormatRGB:
        return Expanded<3>(width, height, buffer,
                           [](const unsigned char* p) { return Color(p[0], p[1], p[2], 255); });
    case PixelFormatLuminance:
        return Expanded<1>(width, height, buffer,
                           [](const unsigned char* p) { return Color(p[0], p[0], p[0], 255); });
    default:
        // Any format without a case here throws.
        throw Exception("Unsupported pixel format", "src/media/ImageDecoders", 17);
    }
}

} // namespace Vesk
