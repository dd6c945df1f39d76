// Presenting to a real window (under Xvfb): the swap chain's buffer, whose row 0 is the top of the
// picture, must appear upright in the window, whose GL framebuffer has row 0 at the bottom.
#include "d3d10/d3d10.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// The top-left width x height pixels of the X screen, RGB, through ImageMagick's import.
std::vector<std::uint8_t> GrabScreen(int width, int height)
{
    const std::string command = "import -window root -crop " + std::to_string(width) + "x" +
                                std::to_string(height) + "+0+0 -depth 8 rgb:-";
    std::vector<std::uint8_t> bytes;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        std::uint8_t chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        pclose(pipe);
    }
    return bytes;
}

// Closing the X display unloads Mesa's DRI driver, and with it the globals that still point at what
// the driver allocated: LeakSanitizer, scanning at exit, would count those blocks as leaks of a
// module it can no longer name. Pinning the loaded driver keeps them reachable.
void KeepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string::npos)
                dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

TEST(PresentTest, WindowShowsTheBufferUpright)
{
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int width = 64, height = 64;
    SDL_Window* window =
        SDL_CreateWindow("present", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    ASSERT_TRUE(window) << SDL_GetError();

    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {width, height, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, {}, {}};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 3;
    desc.OutputWindow = reinterpret_cast<HWND>(window);
    desc.Windowed = TRUE;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10Device* device = nullptr;
    ASSERT_EQ(S_OK, D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0,
                                                  D3D10_SDK_VERSION, &desc, &swapChain, &device));
    KeepGlDriverLoaded();
    // The outputs are SDL's displays once its video subsystem runs.
    IDXGIFactory* factory = nullptr;
    IDXGIAdapter* adapter = nullptr;
    IDXGIOutput* output = nullptr;
    ASSERT_EQ(S_OK, CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)));
    ASSERT_EQ(S_OK, factory->EnumAdapters(0, &adapter));
    ASSERT_EQ(S_OK, adapter->EnumOutputs(0, &output));
    DXGI_OUTPUT_DESC outputDesc{};
    EXPECT_EQ(S_OK, output->GetDesc(&outputDesc));
    EXPECT_NE(0, outputDesc.DeviceName[0]);
    EXPECT_EQ(1920, outputDesc.DesktopCoordinates.right - outputDesc.DesktopCoordinates.left);
    output->Release();
    adapter->Release();
    factory->Release();

    // Top half red, bottom half green, written straight into the buffer (row 0 first).
    ID3D10Texture2D* buffer = nullptr;
    ASSERT_EQ(S_OK, swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&buffer)));
    std::vector<std::uint32_t> pixels(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = y < height / 2 ? 0xff0000ff : 0xff00ff00;
    device->UpdateSubresource(buffer, 0, nullptr, pixels.data(), width * 4, 0);
    ASSERT_EQ(S_OK, swapChain->Present(0, 0));

    // What the X server shows, read back as the screen's user would see it (row 0 at the top).
    const std::vector<std::uint8_t> screen = GrabScreen(width, height);
    ASSERT_EQ(size_t(width * height * 3), screen.size());
    const auto at = [&](int x, int y)
    {
        const std::uint8_t* p = &screen[(y * width + x) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ((std::array<int, 3>{255, 0, 0}), at(10, 2)) << "top of the window";
    EXPECT_EQ((std::array<int, 3>{0, 255, 0}), at(10, height - 3)) << "bottom of the window";
    EXPECT_EQ(S_OK, swapChain->Present(1, 0)) << "with vertical sync";

    buffer->Release();
    swapChain->Release();
    device->Release();
    SDL_DestroyWindow(window);
    SDL_Quit();
}

} // namespace
