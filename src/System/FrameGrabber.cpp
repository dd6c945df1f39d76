/*
 * Reads each finished frame back to memory. A staging texture is created once at the grabber's
 * size. Each Grab copies the back buffer into it, maps it for reading and repacks its rows into
 * one reused pixel vector.
 */
#include "System/FrameGrabber.h"

#include "DX10Wrapper/GraphicsDevice.h"

#include <Vesk/Exception.h>

#include <cstring>

FrameGrabber::FrameGrabber(DX10Wrapper::GraphicsDevice& device, int width, int height)
    : device(device), width(width), height(height), pixels(std::size_t(width) * height * 4)
{
    D3D10_TEXTURE2D_DESC desc{};
    desc.Width = UINT(width);
    desc.Height = UINT(height);
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D10_USAGE_STAGING;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    // CopyResource needs matching sizes and formats, so the back buffer must be this width, height
    // and 8-bit RGBA for Grab to work.
    if (FAILED(device.GetDevice()->CreateTexture2D(&desc, nullptr, &staging)))
        throw Vesk::Exception("Could not create the texture that frames are read back through");
}

FrameGrabber::~FrameGrabber()
{
    if (staging)
        staging->Release();
}

const std::vector<std::uint8_t>& FrameGrabber::Grab()
{
    ID3D10Texture2D* backBuffer = nullptr;
    if (FAILED(device.swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer))))
        throw Vesk::Exception("Could not read the back buffer");
    // The back buffer reference from GetBuffer is released right after the copy. Only the staging
    // texture is kept.
    device.GetDevice()->CopyResource(staging, backBuffer);
    backBuffer->Release();

    D3D10_MAPPED_TEXTURE2D mapped{};
    if (FAILED(staging->Map(0, D3D10_MAP_READ, 0, &mapped)))
        throw Vesk::Exception("Could not read the back buffer");
    const auto* source = static_cast<const std::uint8_t*>(mapped.pData);
    // Mapped rows may be padded, so RowPitch can exceed width * 4. Each row is copied alone to
    // drop the padding: width 1280 gives 5120 bytes per packed row.
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + y * row, source + std::size_t(y) * mapped.RowPitch, row);
    // The returned vector is overwritten by the next Grab, so a caller must use the pixels before
    // grabbing again.
    staging->Unmap(0);
    return pixels;
}
