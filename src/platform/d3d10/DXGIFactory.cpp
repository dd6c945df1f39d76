// The DXGI factory with its one adapter (the GL driver) and one output per display that SDL
// reports. Outputs exist only when the os layer has started SDL's video subsystem; without it
// the adapter has none, which device creation does not need.
#include "ComObject.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace D3D10GL
{
namespace
{

// Widens each byte to one WCHAR and stops at the name's end or one short of N, so the terminator
// always fits; a null name gives an empty string. With N = 4 and "ABCDE" it writes "ABC" and then
// 0. Bytes above 127 become code points 128 to 255 one by one; they are not read as UTF-8.
template <size_t N> void CopyName(WCHAR (&into)[N], const char* name)
{
    size_t i = 0;
    for (; name && name[i] && i + 1 < N; ++i)
        into[i] = static_cast<unsigned char>(name[i]);
    into[i] = 0;
}

class Output final : public ComObject<IDXGIOutput>
{
public:
    explicit Output(int display) : display(display) {}

    HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override
    {
        if (!desc)
            return E_INVALIDARG;
        *desc = {};
        CopyName(desc->DeviceName, SDL_GetDisplayName(display));
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(display, &bounds);
        desc->DesktopCoordinates = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        desc->AttachedToDesktop = TRUE;
        desc->Rotation = DXGI_MODE_ROTATION_IDENTITY;
        // The handle is the display index plus one, so display 0 gets handle 1 and never a null
        // handle.
        desc->Monitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(display + 1));
        return S_OK;
    }

    HRESULT WaitForVBlank() override
    {
        SDL_DisplayMode mode{};
        // Falls back to 60 when SDL cannot give the mode or reports a rate of 0. At 60 Hz the
        // sleep lasts 1000000 / 60 = 16666 µs, a full period counted from the call.
        const int hz =
            SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        std::this_thread::sleep_for(std::chrono::microseconds(1000000 / hz));
        return S_OK;
    }

private:
    int display;
};

class Adapter final : public ComObject<IDXGIAdapter>
{
public:
    HRESULT EnumOutputs(UINT index, IDXGIOutput** out) override
    {
        if (!out)
            return E_INVALIDARG;
        // Displays are counted only once SDL video has been initialised; a negative count from SDL
        // is clamped to zero, and then every index gets DXGI_ERROR_NOT_FOUND.
        const int displays = SDL_WasInit(SDL_INIT_VIDEO) ? std::max(0, SDL_GetNumVideoDisplays()) : 0;
        if (index >= static_cast<UINT>(displays))
            return DXGI_ERROR_NOT_FOUND;
        *out = new Output(static_cast<int>(index));
        return S_OK;
    }

    HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override
    {
        if (!desc)
            return E_INVALIDARG;
        *desc = {};
        CopyName(desc->Description, "OpenGL 4.5 core");
        return S_OK;
    }
};

class Factory final : public ComObject<IDXGIFactory>
{
public:
    HRESULT EnumAdapters(UINT index, IDXGIAdapter** out) override
    {
        if (!out)
            return E_INVALIDARG;
        // There is a single adapter, so only index 0 succeeds.
        if (index > 0)
            return DXGI_ERROR_NOT_FOUND;
        *out = new Adapter;
        return S_OK;
    }
};

} // namespace
} // namespace D3D10GL

HRESULT CreateDXGIFactory(REFIID riid, void** factory)
{
    if (!factory)
        return E_INVALIDARG;
    *factory = nullptr;
    // Only IDXGIFactory is offered; *factory was set to null above, so every failure leaves it
    // null.
    if (!(riid == IID_IDXGIFactory))
        return E_NOINTERFACE;
    *factory = static_cast<IDXGIFactory*>(new D3D10GL::Factory);
    return S_OK;
}
