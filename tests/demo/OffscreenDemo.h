// The demo's process-wide objects on an offscreen device of size x size pixels, over the archive
// the build made, up to the edge filter: what a GPU test of an effect needs before it builds one.
#pragma once

#include "EdgeFilter.h"
#include "SharedStates.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <gtest/gtest.h>

#include <unistd.h>

inline void OpenOffscreenDemo(int size)
{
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
