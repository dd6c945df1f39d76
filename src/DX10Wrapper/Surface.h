// One image level in memory: what a texture is made from. A mip chain is an Array of these,
// level 0 first. The record points at pixels; it does not own them.
#pragma once

namespace Vesk
{

struct Surface
{
    int width = 0;
    int height = 0;
    int pitch = 0; // bytes from one row to the next
    const void* data = nullptr;
};

} // namespace Vesk
