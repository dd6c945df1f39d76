// Map3D<Cell>: a reference-counted volume of cells (the particles' velocity field, for one), laid
// out as slices of rows over its own Buffer. Cell access is not checked.
#pragma once

#include <Vesk/Buffer.h>
#include <Vesk/Managed.h>
#include <Vesk/Vector4.h>

namespace Vesk
{

template <class Cell> class Map3D : public Object
{
public:
    Managed<Buffer> buffer;
    int offset = 0;
    int width;
    int height;
    int depth;
    int rowPitch;
    int slicePitch;
    unsigned char* cells;

    // A volume of width * height * depth cells; their contents are undefined.
    Map3D(int width, int height, int depth)
        : buffer(new Buffer(width * height * depth * static_cast<int>(sizeof(Cell)))), width(width),
          height(height), depth(depth), rowPitch(width * static_cast<int>(sizeof(Cell))),
          slicePitch(rowPitch * height), cells(buffer->data)
    {
    }

    Cell& At(int x, int y, int z)
    {
        unsigned char* row = cells + static_cast<long>(z) * slicePitch + static_cast<long>(y) * rowPitch;
        return reinterpret_cast<Cell*>(row)[x];
    }
};

using Volume = Map3D<Vector4t<float>>;

} // namespace Vesk
