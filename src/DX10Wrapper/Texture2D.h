// A sampled 2-D texture with one mip level per given surface (successive halvings, level 0
// first) and a shader resource view over all of them.
// Does not make mip levels itself: the resource proxy builds the chain on the CPU.
#pragma once

#include "DX10Wrapper/Surface.h"
#include "d3d10/d3d10.h"

#include <Vesk/Array.h>

namespace DX10Wrapper
{

class GraphicsDevice;

class Texture2D
{
public:
    ID3D10Texture2D* texture = nullptr;
    ID3D10ShaderResourceView* view = nullptr;

    // Throws "Unable to create Texture2D" or "Unable to create resource view".
    Texture2D(GraphicsDevice* device, DXGI_FORMAT format, const Vesk::Array<Vesk::Surface>& levels);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    ID3D10ShaderResourceView*& GetResourceView() { return view; }
};

} // namespace DX10Wrapper
