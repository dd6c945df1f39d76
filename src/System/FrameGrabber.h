// Reads the finished back buffer into memory, the way Direct3D programs do: a copy into a staging
// texture, then Map for reading. Used for video and picture capture.
#pragma once

#include "d3d10/d3d10.h"

#include <cstdint>
#include <vector>

namespace DX10Wrapper
{
class GraphicsDevice;
}

class FrameGrabber
{
public:
    FrameGrabber(DX10Wrapper::GraphicsDevice& device, int width, int height);
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // The back buffer as tightly packed RGBA rows, top row first.
    const std::vector<std::uint8_t>& Grab();

    int Width() const { return width; }
    int Height() const { return height; }

private:
    DX10Wrapper::GraphicsDevice& device;
    int width, height;
    ID3D10Texture2D* staging = nullptr;
    std::vector<std::uint8_t> pixels;
};
