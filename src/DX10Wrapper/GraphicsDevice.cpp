/*
 * Creates the Direct3D 10 device and a swap chain on the window using the first adapter DXGI
 * lists, then makes and binds a render target view of the back buffer. Adapter and output
 * interfaces are gathered only to pick the device's adapter and to print the monitor names. They
 * are released once the device exists. A failure at any step throws, and the destructor releases
 * whatever was made.
 */
#include "DX10Wrapper/GraphicsDevice.h"

#include "DX10Wrapper/Window.h"
#include "os/Cursor.h"

#include <Vesk/Array.h>
#include <Vesk/Exception.h>

#include <cstdio>

namespace DX10Wrapper
{

namespace
{

template <class T> void ReleaseAll(Vesk::Array<T*>& interfaces)
{
    // Each interface returned by enumeration holds one reference that the caller must release.
    for (T* item : interfaces)
        item->Release();
}

Vesk::Array<IDXGIAdapter*> ListAdapters(IDXGIFactory* factory)
{
    Vesk::Array<IDXGIAdapter*> adapters;
    IDXGIAdapter* adapter = nullptr;
    // Enumeration stops at the first index DXGI reports as not found; with zero adapters the array
    // is empty.
    for (UINT i = 0; factory->EnumAdapters(i, &adapter) != DXGI_ERROR_NOT_FOUND; ++i)
        adapters.Add(adapter);
    return adapters;
}

Vesk::Array<IDXGIOutput*> ListOutputs(IDXGIAdapter* adapter)
{
    Vesk::Array<IDXGIOutput*> outputs;
    IDXGIOutput* output = nullptr;
    // A null adapter gives an empty list instead of a call.
    for (UINT i = 0; adapter && adapter->EnumOutputs(i, &output) != DXGI_ERROR_NOT_FOUND; ++i)
        outputs.Add(output);
    return outputs;
}

// Diagnostic only: which monitors the first adapter drives.
void PrintOutputs(Vesk::Array<IDXGIOutput*>& outputs)
{
    std::printf("%i monitors found\n", outputs.Count());
    for (int i = 0; i < outputs.Count(); ++i)
    {
        DXGI_OUTPUT_DESC desc{};
        outputs[i]->GetDesc(&desc);
        char name[33] = {};
        // Each wide character is cut to its low byte. Names longer than 32 characters are
        // truncated, and the array's extra zero ends the string.
        for (int c = 0; c < 32 && desc.DeviceName[c]; ++c)
            name[c] = static_cast<char>(desc.DeviceName[c] & 0xFF);
        std::printf("%i: %s\n", i, name);
    }
}

DXGI_SWAP_CHAIN_DESC SwapChainDescription(const Window& window, bool fullscreen, int refreshRate)
{
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc.Width = static_cast<UINT>(window.width);
    desc.BufferDesc.Height = static_cast<UINT>(window.height);
    // The rate is given as a fraction: refreshRate 60 becomes 60/1 Hz.
    desc.BufferDesc.RefreshRate = {static_cast<UINT>(refreshRate), 1};
    desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    // Three buffers, no multisampling, and the window's own size.
    desc.BufferCount = 3;
    desc.OutputWindow = window.handle;
    // Windowed is the opposite of fullscreen.
    desc.Windowed = fullscreen ? FALSE : TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    return desc;
}

} // namespace

GraphicsDevice::GraphicsDevice(Window* window, bool fullscreen, int refreshRate) : window(window)
{
    // In fullscreen the cursor is hidden before the mode change.
    if (fullscreen)
        os::ShowCursor(false);
    CreateDeviceAndSwapChain(fullscreen, refreshRate);
    // The order is required: the view needs the swap chain, and the target binding needs the view.
    CreateBackBufferView();
    SetBackBufferTarget();
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
}

GraphicsDevice::~GraphicsDevice()
{
    if (backBufferView)
        backBufferView->Release();
    if (swapChain)
        swapChain->Release();
    if (device)
        device->Release();
}

void GraphicsDevice::CreateDeviceAndSwapChain(bool fullscreen, int refreshRate)
{
    DXGI_SWAP_CHAIN_DESC desc = SwapChainDescription(*window, fullscreen, refreshRate);
    IDXGIFactory* factory = nullptr;
    if (FAILED(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory))))
        throw Vesk::Exception("Could not create the DXGI factory");
    Vesk::Array<IDXGIAdapter*> adapters = ListAdapters(factory);
    Vesk::Array<IDXGIOutput*> outputs = ListOutputs(adapters.Count() ? adapters[0] : nullptr);
    PrintOutputs(outputs);

    // With no adapter listed, null is passed and Direct3D picks its default adapter.
    IDXGIAdapter* first = adapters.Count() ? adapters[0] : nullptr;
    HRESULT result = D3D10CreateDeviceAndSwapChain(first, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0,
                                                   D3D10_SDK_VERSION, &desc, &swapChain, &device);
    // The lists and factory are released before the result is checked, so a failed creation still
    // frees them.
    ReleaseAll(outputs);
    ReleaseAll(adapters);
    factory->Release();
    if (FAILED(result))
        throw Vesk::Exception("Could not create the Direct3D 10 device and swap chain");
}

void GraphicsDevice::CreateBackBufferView()
{
    if (FAILED(swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer))))
        throw Vesk::Exception("Could not get the back buffer of the swap chain");
    HRESULT result = device->CreateRenderTargetView(backBuffer, nullptr, &backBufferView);
    // The view keeps what it needs of the texture, so this member reference is dropped at once.
    backBuffer->Release();
    backBuffer = nullptr;
    if (FAILED(result))
        throw Vesk::Exception("Could not create the render target view of the back buffer");
    // There is never a depth view, so the back buffer is bound without depth.
    depthView = nullptr;
}

void GraphicsDevice::Clear(float red, float green, float blue, float alpha, float /*depth*/)
{
    const FLOAT colour[4] = {red, green, blue, alpha};
    device->ClearRenderTargetView(backBufferView, colour);
}

void GraphicsDevice::Present(bool vsync)
{
    // A sync interval of 1 waits for one vertical blank; 0 presents at once.
    swapChain->Present(vsync ? 1 : 0, 0);
}

void GraphicsDevice::SetBackBufferTarget()
{
    device->OMSetRenderTargets(1, &backBufferView, depthView);
    // The viewport covers the whole window with depth range 0 to 1. Calling this restores the back
    // buffer after drawing into other targets.
    D3D10_VIEWPORT viewport{0,    0,   static_cast<UINT>(window->width), static_cast<UINT>(window->height),
                            0.0f, 1.0f};
    device->RSSetViewports(1, &viewport);
}

} // namespace DX10Wrapper
