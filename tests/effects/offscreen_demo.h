// The demo's process-wide objects on an offscreen device of size x size pixels, over the archive
// the build made, up to the edge filter: what a GPU test of an effect needs before it builds one.
// Every parameter the effects set must be declared by their programs (declared_parameters.h).
#pragma once

#include "System/Globals.h"
#include "System/RenderTarget2D.h"
#include "declared_parameters.h"
#include "director/SharedStates.h"
#include "effects/edges/EdgeFilter.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <vector>

inline void OpenOffscreenDemo(int size)
{
    ExpectEveryParameterDeclared(); // of the proxy an earlier suite opened
    ASSERT_EQ(chdir(SALTMARSH_RUN_DIR), 0);
    os::UseOffscreenVideo();
    g_window = new DX10Wrapper::Window(size, size, false);
    g_device = new DX10Wrapper::GraphicsDevice(g_window, false, 60);
    g_proxy = g_includeProxy = new DX10Wrapper::Proxy(g_device);
    g_renderWidth = g_renderHeight = size;
    g_mainTarget = new RenderTarget2D(g_device->GetDevice(), DXGI_FORMAT_R16G16B16A16_FLOAT, size, size, true,
                                      true, DXGI_FORMAT_D32_FLOAT);
    CreateSharedStates(g_device->GetDevice());
    edgeFilter = new EdgeFilter(size, size);
}

// The texels of a size x size texture, rows packed, bytesPerTexel each.
inline std::vector<std::uint8_t> ReadBack(ID3D10Texture2D* texture, DXGI_FORMAT format, int size,
                                          int bytesPerTexel)
{
    D3D10_TEXTURE2D_DESC desc{};
    desc.Width = desc.Height = UINT(size);
    desc.MipLevels = desc.ArraySize = 1;
    desc.Format = format;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D10_USAGE_STAGING;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    ID3D10Texture2D* staging = nullptr;
    EXPECT_EQ(g_device->GetDevice()->CreateTexture2D(&desc, nullptr, &staging), S_OK);
    g_device->GetDevice()->CopyResource(staging, texture);
    D3D10_MAPPED_TEXTURE2D mapped{};
    EXPECT_EQ(staging->Map(0, D3D10_MAP_READ, 0, &mapped), S_OK);
    const std::size_t rowBytes = std::size_t(size) * std::size_t(bytesPerTexel);
    std::vector<std::uint8_t> texels(rowBytes * std::size_t(size));
    for (int y = 0; y < size; ++y)
        std::memcpy(&texels[std::size_t(y) * rowBytes],
                    static_cast<const char*>(mapped.pData) + std::size_t(y) * mapped.RowPitch, rowBytes);
    staging->Unmap(0);
    staging->Release();
    return texels;
}
