// Owns the Direct3D 10 device, the swap chain on the demo's window and the render target view of
// its back buffer; every other engine object reaches Direct3D through GetDevice().
// Does not own a depth buffer for the back buffer (render targets bring their own), and does not
// switch display modes.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

class Window;

class GraphicsDevice
{
public:
    ID3D10Device* device = nullptr;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10RenderTargetView* backBufferView = nullptr;
    ID3D10Texture2D* backBuffer = nullptr;       // released as soon as its view exists
    ID3D10DepthStencilView* depthView = nullptr; // always null: the back buffer has no depth
    Window* window = nullptr;

    // After construction the back buffer is bound, the viewport covers the window and the
    // topology is a triangle list. Throws Vesk::Exception when the device, the swap chain or the
    // back buffer's view cannot be made: no later part can work with half a device.
    GraphicsDevice(Window* window, bool fullscreen, int refreshRate);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    ID3D10Device* GetDevice() const { return device; }

    // Clears the back buffer's colour; there is no depth buffer, so depth is accepted and unused.
    void Clear(float red, float green, float blue, float alpha, float depth);
    void Present(bool vsync);
    void SetBackBufferTarget();

private:
    void CreateDeviceAndSwapChain(bool fullscreen, int refreshRate);
    void CreateBackBufferView();
};

} // namespace DX10Wrapper

using DX10Wrapper::GraphicsDevice;
