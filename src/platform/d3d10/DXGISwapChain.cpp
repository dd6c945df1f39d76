// The swap chain and D3D10CreateDeviceAndSwapChain. The swap chain's one buffer is an offscreen
// RGBA8 texture laid out as every other target (row 0 = top). Present blits it to the window,
// flipped because GL's default framebuffer has row 0 at the bottom, and stretched to the
// drawable size (high-DPI screens); without a window it only finishes the frame, and capture
// reads the buffer back with CopyResource and Map.
// Does not: keep several buffers (BufferCount is accepted), switch display modes, resize.
#include "D3D10Device.h"
#include "D3D10Texture.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace D3D10GL
{
namespace
{

class SwapChain final : public ComObject<IDXGISwapChain>
{
public:
    SwapChain(Device& device, const DXGI_SWAP_CHAIN_DESC& desc, ID3D10Texture2D* buffer)
        : device(&device), desc(desc), buffer(Ref<ID3D10Texture2D>::Adopt(buffer))
    {
        // This framebuffer has the back buffer as its only colour attachment and is the read side
        // of each blit in Present.
        GL_CALL(glCreateFramebuffers(1, &readFramebuffer));
        GL_CALL(
            glNamedFramebufferTexture(readFramebuffer, GL_COLOR_ATTACHMENT0, AsTexture(buffer)->Name(), 0));
        GL_CALL(glNamedFramebufferReadBuffer(readFramebuffer, GL_COLOR_ATTACHMENT0));
    }

    ~SwapChain() override
    {
        // The device's GL state hears of the name before it is deleted, because GL may hand the
        // same name out again.
        device->GL().ForgetFramebuffer(readFramebuffer);
        GL_CALL(glDeleteFramebuffers(1, &readFramebuffer));
    }

    HRESULT Present(UINT syncInterval, UINT flags) override
    {
        // A test present only asks whether presenting would work, so nothing is drawn or swapped.
        if (flags & DXGI_PRESENT_TEST)
            return S_OK;
        GLContext& context = device->Context();
        // Without a window the flush submits the queued commands so the frame completes; nothing
        // is shown.
        if (!context.HasWindow())
        {
            GL_CALL(glFlush());
            return S_OK;
        }
        Blit(context);
        // Any nonzero interval counts as 1, so intervals of 2 to 4 wait for one refresh, not
        // several.
        const int interval = syncInterval ? 1 : 0;
        // The swap interval is set only when it changes, and driverPaces records whether the
        // driver accepted it.
        if (interval != swapInterval)
        {
            swapInterval = interval;
            driverPaces = context.SetSwapInterval(interval);
        }
        context.SwapBuffers();
        // The code paces in software only when a synced present was asked for and the driver would
        // not wait for the vertical blank.
        if (interval && !driverPaces)
            WaitForNextRefresh();
        return S_OK;
    }

    HRESULT GetBuffer(UINT index, REFIID riid, void** surface) override
    {
        if (!surface)
            return E_INVALIDARG;
        *surface = nullptr;
        // The chain has one buffer, so only index 0 exists.
        if (index != 0)
            return DXGI_ERROR_INVALID_CALL;
        if (!(riid == IID_ID3D10Texture2D))
            return E_NOINTERFACE;
        *surface = Ref(buffer).Detach();
        return S_OK;
    }

    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = desc;
        return S_OK;
    }

    // Fullscreen requests are accepted and have no effect.
    HRESULT SetFullscreenState(BOOL, IDXGIOutput*) override { return S_OK; }

private:
    void Blit(GLContext& context)
    {
        int width = 0, height = 0;
        // The drawable size is in pixels and may exceed the window's size on high-DPI screens.
        context.GetDrawableSize(&width, &height);
        const auto w = static_cast<GLint>(desc.BufferDesc.Width),
                   h = static_cast<GLint>(desc.BufferDesc.Height);
        // Rasterizer discard would swallow the blit; the device sets it again at its next draw.
        device->GL().SetRasterizerDiscard(false);
        device->InvalidatePipeline();
        // The destination rectangle runs from y = height down to 0, which flips the image so that
        // the buffer's row 0 lands at the top of the window. Equal sizes copy pixel for pixel with
        // GL_NEAREST. Any scaling filters with GL_LINEAR: a 1280x720 buffer on a 2560x1440
        // drawable is blended.
        GL_CALL(glBlitNamedFramebuffer(readFramebuffer, 0, 0, 0, w, h, 0, height, width, 0,
                                       GL_COLOR_BUFFER_BIT,
                                       (w == width && h == height) ? GL_NEAREST : GL_LINEAR));
    }

    // When the driver cannot wait for the vertical blank, pace presents to the refresh rate.
    void WaitForNextRefresh()
    {
        // Integer division truncates the rate: 60000/1001 gives 59 Hz and a period of 16949 µs. A
        // rate of 1/2 gives 0, which max turns into 1 Hz, so the wait is one second rather than a
        // division by zero.
        const UINT hz = desc.BufferDesc.RefreshRate.Numerator && desc.BufferDesc.RefreshRate.Denominator
                            ? desc.BufferDesc.RefreshRate.Numerator / desc.BufferDesc.RefreshRate.Denominator
                            : 60;
        const auto period = std::chrono::microseconds(1000000 / std::max(1u, hz));
        const auto now = std::chrono::steady_clock::now();
        // Each target is one period after the last one, which keeps a steady cadence. When the
        // code is already past that target, the count starts again from now instead of racing to
        // catch up. On the first call the target lies in the past, so there is no sleep.
        nextRefresh = std::max(nextRefresh + period, now);
        std::this_thread::sleep_until(nextRefresh);
    }

    Ref<Device> device;
    DXGI_SWAP_CHAIN_DESC desc;
    Ref<ID3D10Texture2D> buffer;
    GLuint readFramebuffer = 0;
    // -1 is never a real interval, so the first Present always sets one.
    int swapInterval = -1;
    bool driverPaces = true;
    std::chrono::steady_clock::time_point nextRefresh{};
};

HRESULT CreateBackBuffer(Device& device, DXGI_SWAP_CHAIN_DESC& desc, ID3D10Texture2D** buffer)
{
    // When either dimension is zero, both are taken from the window. With no window both become 0,
    // and the texture is requested at zero size.
    if (desc.BufferDesc.Width == 0 || desc.BufferDesc.Height == 0)
    {
        int width = 0, height = 0;
        if (desc.OutputWindow)
            SDL_GetWindowSize(reinterpret_cast<SDL_Window*>(desc.OutputWindow), &width, &height);
        desc.BufferDesc.Width = static_cast<UINT>(width);
        desc.BufferDesc.Height = static_cast<UINT>(height);
    }
    D3D10_TEXTURE2D_DESC texture{};
    texture.Width = desc.BufferDesc.Width;
    texture.Height = desc.BufferDesc.Height;
    texture.MipLevels = 1;
    texture.ArraySize = 1;
    texture.Format = desc.BufferDesc.Format;
    texture.SampleDesc = {1, 0};
    texture.Usage = D3D10_USAGE_DEFAULT;
    // The buffer is both a render target to draw into and a shader resource that can be sampled.
    texture.BindFlags = D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE;
    return device.CreateTexture2D(&texture, nullptr, buffer);
}

} // namespace
} // namespace D3D10GL

HRESULT D3D10CreateDeviceAndSwapChain(IDXGIAdapter*, D3D10_DRIVER_TYPE, HMODULE, UINT, UINT sdkVersion,
                                      DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain,
                                      ID3D10Device** device)
{
    using namespace D3D10GL;
    // Both out pointers are nulled first, so every early return leaves them null.
    if (swapChain)
        *swapChain = nullptr;
    if (device)
        *device = nullptr;
    // Only single-sample RGBA8 is accepted. The adapter, driver type, module and flags are
    // ignored.
    if (!desc || sdkVersion != D3D10_SDK_VERSION || desc->BufferDesc.Format != DXGI_FORMAT_R8G8B8A8_UNORM ||
        desc->SampleDesc.Count != 1)
        return E_INVALIDARG;
    std::string error;
    std::unique_ptr<GLContext> context = GLContext::Create(desc->OutputWindow, &error);
    if (!context)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return DXGI_ERROR_UNSUPPORTED;
    }
    auto created = Ref<Device>::Adopt(new Device(std::move(context)));
    // The description is copied because CreateBackBuffer may fill in the size. The caller's
    // description stays as it was, while GetDesc reports the filled-in size.
    DXGI_SWAP_CHAIN_DESC chainDesc = *desc;
    ID3D10Texture2D* buffer = nullptr;
    // Any failure of the back buffer is reported as E_INVALIDARG. The device made above goes with
    // its Ref on return, and nothing is handed out.
    if (FAILED(CreateBackBuffer(*created, chainDesc, &buffer)))
        return E_INVALIDARG;
    auto chain = Ref<IDXGISwapChain>::Adopt(new SwapChain(*created, chainDesc, buffer));
    // Either out pointer may be null, and an object that was not asked for goes with its Ref at
    // return. The swap chain keeps the device alive through its own Ref.
    if (swapChain)
        *swapChain = chain.Detach();
    if (device)
        *device = created.Detach();
    return S_OK;
}
