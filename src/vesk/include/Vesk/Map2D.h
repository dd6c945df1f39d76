// Map2D<Pixel>: a reference-counted picture of Pixels laid out in rows over a Buffer.
//
// Rows run from the top row down, `pitch` bytes apart; the pixels may start at an offset inside a
// buffer shared with someone else (a reader's decoded rows, say). Pixel access is not checked.
#pragma once

#include <Vesk/Buffer.h>
#include <Vesk/Color.h>
#include <Vesk/Managed.h>

namespace Vesk
{

template <class Pixel> class Map2D : public Object
{
public:
    Managed<Buffer> buffer;
    int offset;
    int width;
    int height;
    int pitch;
    unsigned char* pixels;

    // A picture with its own buffer of width * height pixels; their contents are undefined.
    Map2D(int width, int height)
        : buffer(new Buffer(width * height * static_cast<int>(sizeof(Pixel)))), offset(0), width(width),
          height(height), pitch(width * static_cast<int>(sizeof(Pixel))), pixels(buffer->data)
    {
    }

    // A picture over an existing buffer, to which it adds a reference.
    Map2D(int width, int height, Buffer* shared, int offset, int pitch)
        : buffer(Managed<Buffer>::Share(shared)), offset(offset), width(width), height(height), pitch(pitch),
          pixels(shared->data + offset)
    {
    }

    Pixel* Row(int y) { return reinterpret_cast<Pixel*>(pixels + static_cast<long>(y) * pitch); }
    Pixel& At(int x, int y) { return Row(y)[x]; }
};

// The RGBA bitmap every picture decodes to.
using Bitmap = Map2D<Color>;

} // namespace Vesk
