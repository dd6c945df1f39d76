// Test fixture for GPU tests of the Direct3D 10 stand-in: a headless device (surfaceless EGL on
// Mesa, no DISPLAY needed) with a 64 x 64 RGBA8 swap-chain buffer bound as the render target,
// plus helpers to compile HLSL, make buffers and targets, and read pixels and buffers back.
// Objects passed through Keep() are released after the test, before the device.
// Does not: compare images with tolerances beyond the small helpers here.
#pragma once

#include "d3d10/d3d10.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace GpuTest
{

// Four 8-bit channels in r, g, b, a order. Tests index them as an array from &r, so no other
// member may sit between them.
struct Rgba8
{
    std::uint8_t r, g, b, a;
    // The defaulted comparison checks all four channels.
    bool operator==(const Rgba8&) const = default;
};

// Prints the channels as numbers; streaming a uint8_t directly would print it as a character.
inline std::ostream& operator<<(std::ostream& out, const Rgba8& c)
{
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// Pixels of one mip level, row 0 first (row 0 = top, Direct3D's convention).
struct Image
{
    // Set by Read, where bytesPerPixel is RowPitch / width, so At takes each row to be width x
    // bytesPerPixel bytes long. For a 64-wide RGBA8 image with RowPitch 256 that is 4, and (2, 3)
    // starts at byte (3 x 64 + 2) x 4 = 776.
    UINT width = 0, height = 0, bytesPerPixel = 0;
    std::vector<std::uint8_t> bytes;

    // x and y are not checked against width and height; the vector index must stay in range.
    const std::uint8_t* At(UINT x, UINT y) const { return &bytes[(size_t(y) * width + x) * bytesPerPixel]; }
    Rgba8 Rgba(UINT x, UINT y) const
    {
        const std::uint8_t* p = At(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // Copies sizeof(T) x N bytes from the texel's start, for example 16 for Texel<float, 4>.
    // memcpy avoids reading a float through a byte pointer that may not be aligned.
    template <class T, size_t N> std::array<T, N> Texel(UINT x, UINT y) const
    {
        std::array<T, N> value;
        std::memcpy(value.data(), At(x, y), sizeof(T) * N);
        return value;
    }
};

// A colour render target that can also be sampled.
struct Target
{
    // MakeTarget keeps all three; rtv and srv view the same texture.
    ID3D10Texture2D* texture = nullptr;
    ID3D10RenderTargetView* rtv = nullptr;
    ID3D10ShaderResourceView* srv = nullptr;
};

struct Shaders
{
    // Kept for MakeLayout, which matches input elements against this vertex shader's code.
    ID3D10Blob* vsCode = nullptr;
    ID3D10VertexShader* vs = nullptr;
    // Null unless MakeShaders was asked for a geometry shader, in which case Bind clears the
    // geometry stage.
    ID3D10GeometryShader* gs = nullptr;
    ID3D10PixelShader* ps = nullptr;
};

class GpuFixture : public ::testing::Test
{
protected:
    // Size of the back buffer and of the viewport that SetUp sets.
    static constexpr UINT Width = 64, Height = 64;

    // These four are released in TearDown, not through Keep.
    ID3D10Device* device = nullptr;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10Texture2D* backBuffer = nullptr;
    ID3D10RenderTargetView* backBufferView = nullptr;

    void SetUp() override
    {
        // One RGBA8 buffer with no window; it is only rendered into and read back.
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc.Width = Width;
        desc.BufferDesc.Height = Height;
        desc.BufferDesc.RefreshRate = {60, 1};
        desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc = {1, 0};
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 1;
        desc.OutputWindow = nullptr; // headless
        desc.Windowed = TRUE;
        // A failed ASSERT ends SetUp with the later members still null, and TearDown checks each
        // one for null.
        ASSERT_EQ(S_OK, D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0,
                                                      D3D10_SDK_VERSION, &desc, &swapChain, &device));
        // GetBuffer adds a reference, which TearDown gives back.
        ASSERT_EQ(S_OK, swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer)));
        ASSERT_EQ(S_OK, device->CreateRenderTargetView(backBuffer, nullptr, &backBufferView));
        // Binds the back buffer with a 64 x 64 viewport, so tests that never call BindTarget draw
        // into it.
        BindTarget(backBufferView, Width, Height);
        // Tests draw one triangle with Draw(3, 0) and no vertex buffer, taking positions from
        // SV_VertexID, so the list topology is set once here.
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    }

    void TearDown() override
    {
        // Unbinds everything first, so no pipeline slot still refers to an object released below.
        if (device)
            device->ClearState();
        // Releases in reverse order of Keep, so a view kept after its resource goes first.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            (*it)->Release();
        kept.clear();
        // The device goes last, after every object made from it.
        for (IUnknown* object : {static_cast<IUnknown*>(backBufferView), static_cast<IUnknown*>(backBuffer),
                                 static_cast<IUnknown*>(swapChain), static_cast<IUnknown*>(device)})
            if (object)
                object->Release();
    }

    // Releases the object after the test.
    template <class T> T* Keep(T* object)
    {
        // Keep takes over the caller's reference, so the object must not also be released by hand,
        // and keeping it twice releases it twice. Null is skipped, so a failed creation can be
        // passed straight through; the argument is returned so calls can nest.
        if (object)
            kept.push_back(object);
        return object;
    }

    void BindTarget(ID3D10RenderTargetView* view, UINT width, UINT height,
                    ID3D10DepthStencilView* depth = nullptr)
    {
        // Binds exactly one target; a null depth leaves no depth-stencil bound. The viewport is
        // set alongside because binding targets does not change it.
        device->OMSetRenderTargets(1, &view, depth);
        SetViewport(width, height);
    }

    void SetViewport(UINT width, UINT height)
    {
        // Origin (0, 0), depth range 0 to 1.
        const D3D10_VIEWPORT viewport{0, 0, width, height, 0.0f, 1.0f};
        device->RSSetViewports(1, &viewport);
    }

    void Clear(ID3D10RenderTargetView* view, float r, float g, float b, float a)
    {
        const float color[4] = {r, g, b, a};
        device->ClearRenderTargetView(view, color);
    }

    // Compiles HLSL; a compile error fails the test with the compiler's text.
    ID3D10Blob* Compile(const std::string& source, const char* entry, const char* profile)
    {
        ID3D10Blob* code = nullptr;
        ID3D10Blob* errors = nullptr;
        const HRESULT result = D3D10CompileShader(source.c_str(), source.size(), "test.hlsl", nullptr,
                                                  nullptr, entry, profile, 0, &code, &errors);
        // ADD_FAILURE is non-fatal, so the test goes on and the caller gets whatever blob the
        // compiler left, possibly null.
        if (FAILED(result))
            ADD_FAILURE() << entry << " (" << profile << ") does not compile: "
                          << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "no message");
        // Only the code blob outlives the call; the error text is released here whether
        // compilation succeeded or failed.
        if (errors)
            errors->Release();
        return Keep(code);
    }

    // Vertex shader "vsMain", pixel shader "psMain" and, if asked, geometry shader "gsMain".
    Shaders MakeShaders(const std::string& source, bool geometry = false)
    {
        Shaders s;
        s.vsCode = Compile(source, "vsMain", "vs_4_0");
        ID3D10Blob* ps = Compile(source, "psMain", "ps_4_0");
        // If either stage fails to compile, nothing is created and vs and ps stay null; Compile
        // has already recorded the failure.
        if (!s.vsCode || !ps)
            return s;
        EXPECT_EQ(S_OK,
                  device->CreateVertexShader(s.vsCode->GetBufferPointer(), s.vsCode->GetBufferSize(), &s.vs));
        EXPECT_EQ(S_OK, device->CreatePixelShader(ps->GetBufferPointer(), ps->GetBufferSize(), &s.ps));
        // Keep skips a null shader, so a failed creation is never released.
        Keep(s.vs);
        Keep(s.ps);
        if (geometry)
        {
            ID3D10Blob* gs = Compile(source, "gsMain", "gs_4_0");
            if (gs)
            {
                EXPECT_EQ(S_OK,
                          device->CreateGeometryShader(gs->GetBufferPointer(), gs->GetBufferSize(), &s.gs));
            }
            // Null when gsMain failed to compile or could not be created; Keep ignores it.
            Keep(s.gs);
        }
        return s;
    }

    void Bind(const Shaders& s)
    {
        // Sets all three stages, so a null member unbinds its stage rather than leaving an earlier
        // shader in place.
        device->VSSetShader(s.vs);
        device->GSSetShader(s.gs);
        device->PSSetShader(s.ps);
    }

    ID3D10InputLayout* MakeLayout(const std::vector<D3D10_INPUT_ELEMENT_DESC>& elements, ID3D10Blob* vsCode)
    {
        // vsCode must be the blob of the vertex shader the layout will be used with.
        ID3D10InputLayout* layout = nullptr;
        EXPECT_EQ(S_OK,
                  device->CreateInputLayout(elements.data(), UINT(elements.size()),
                                            vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &layout));
        return Keep(layout);
    }

    ID3D10Buffer* MakeBuffer(UINT bindFlags, const void* data, UINT bytes,
                             D3D10_USAGE usage = D3D10_USAGE_DEFAULT, UINT cpuAccess = 0)
    {
        const D3D10_BUFFER_DESC desc{bytes, usage, bindFlags, cpuAccess, 0};
        // Initial data is passed only when data is non-null; the pitches are unused for buffers.
        const D3D10_SUBRESOURCE_DATA initial{data, 0, 0};
        ID3D10Buffer* buffer = nullptr;
        EXPECT_EQ(S_OK, device->CreateBuffer(&desc, data ? &initial : nullptr, &buffer));
        return Keep(buffer);
    }

    template <class T> ID3D10Buffer* MakeVertexBuffer(const std::vector<T>& vertices, UINT extraBindFlags = 0)
    {
        // Size is count x sizeof(T), so three 24-byte vertices give 72 bytes. extraBindFlags are
        // ORed in for a buffer also bound elsewhere.
        return MakeBuffer(D3D10_BIND_VERTEX_BUFFER | extraBindFlags, vertices.data(),
                          UINT(vertices.size() * sizeof(T)));
    }

    void SetVertexBuffer(UINT slot, ID3D10Buffer* buffer, UINT stride)
    {
        const UINT offset = 0;
        // One buffer in the given slot, read from offset 0 with the given stride.
        device->IASetVertexBuffers(slot, 1, &buffer, &stride, &offset);
    }

    // One level, default usage.
    static D3D10_TEXTURE2D_DESC TextureDesc(DXGI_FORMAT format, UINT width, UINT height, UINT bindFlags)
    {
        // Fields in order: width, height, one level, one slice, format, single sample, default
        // usage, bindFlags, no CPU access, no misc flags.
        return {width, height, 1, 1, format, {1, 0}, D3D10_USAGE_DEFAULT, bindFlags, 0, 0};
    }

    Target MakeTarget(DXGI_FORMAT format, UINT width, UINT height)
    {
        const D3D10_TEXTURE2D_DESC desc =
            TextureDesc(format, width, height, D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE);
        Target target;
        EXPECT_EQ(S_OK, device->CreateTexture2D(&desc, nullptr, &target.texture));
        Keep(target.texture);
        EXPECT_EQ(S_OK, device->CreateRenderTargetView(target.texture, nullptr, &target.rtv));
        EXPECT_EQ(S_OK, device->CreateShaderResourceView(target.texture, nullptr, &target.srv));
        Keep(target.rtv);
        Keep(target.srv);
        return target;
    }

    ID3D10DepthStencilView* MakeDepth(UINT width, UINT height)
    {
        const D3D10_TEXTURE2D_DESC desc =
            TextureDesc(DXGI_FORMAT_D32_FLOAT, width, height, D3D10_BIND_DEPTH_STENCIL);
        ID3D10Texture2D* texture = nullptr;
        ID3D10DepthStencilView* view = nullptr;
        EXPECT_EQ(S_OK, device->CreateTexture2D(&desc, nullptr, &texture));
        EXPECT_EQ(S_OK, device->CreateDepthStencilView(Keep(texture), nullptr, &view));
        return Keep(view);
    }

    // Mip level `mip` of a 2-D texture, read through a staging copy and Map, as capture does.
    Image Read(ID3D10Texture2D* texture, UINT mip = 0)
    {
        // Reads through a staging copy because the CPU cannot map a default-usage texture.
        D3D10_TEXTURE2D_DESC desc{};
        texture->GetDesc(&desc);
        // The staging copy keeps the source's size, levels, slices and format, which CopyResource
        // needs; only usage, bindings and CPU access change.
        desc.Usage = D3D10_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        ID3D10Texture2D* staging = nullptr;
        Image image;
        // On failure the Image stays empty (width 0) and the test records a non-fatal failure.
        if (device->CreateTexture2D(&desc, nullptr, &staging) != S_OK)
        {
            ADD_FAILURE() << "cannot create a staging texture";
            return image;
        }
        // Copies every level, so any mip can be mapped below.
        device->CopyResource(staging, texture);
        D3D10_MAPPED_TEXTURE2D mapped{};
        if (staging->Map(mip, D3D10_MAP_READ, 0, &mapped) == S_OK)
        {
            // Each level halves the size but never goes below 1: a 4 x 4 texture at mip 2 is 1 x
            // 1, and 5 x 3 at mip 1 is 2 x 1.
            image.width = std::max(1u, desc.Width >> mip);
            image.height = std::max(1u, desc.Height >> mip);
            image.bytesPerPixel = mapped.RowPitch / image.width;
            const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
            // Copies RowPitch x height bytes, row padding included.
            image.bytes.assign(bytes, bytes + size_t(mapped.RowPitch) * image.height);
            staging->Unmap(mip);
        }
        else
        {
            ADD_FAILURE() << "cannot map the staging texture";
        }
        // Released on both paths once the data is copied out.
        staging->Release();
        return image;
    }

    // Level 0 of the swap-chain buffer, 64 x 64 RGBA8.
    Image ReadBackBuffer() { return Read(backBuffer); }

    // The first `bytes` bytes of a buffer, through a staging copy.
    std::vector<std::uint8_t> ReadBuffer(ID3D10Buffer* buffer)
    {
        D3D10_BUFFER_DESC desc{};
        buffer->GetDesc(&desc);
        // Same size, no bindings and CPU read access; all ByteWidth bytes are copied.
        const D3D10_BUFFER_DESC stagingDesc{desc.ByteWidth, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
        ID3D10Buffer* staging = nullptr;
        std::vector<std::uint8_t> bytes;
        if (device->CreateBuffer(&stagingDesc, nullptr, &staging) != S_OK)
        {
            ADD_FAILURE() << "cannot create a staging buffer";
            return bytes;
        }
        device->CopyResource(staging, buffer);
        void* data = nullptr;
        // A failed Map leaves the vector empty.
        if (staging->Map(D3D10_MAP_READ, 0, &data) == S_OK)
        {
            bytes.assign(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + desc.ByteWidth);
            staging->Unmap();
        }
        staging->Release();
        return bytes;
    }

private:
    // Objects in the order they were kept; TearDown releases them in reverse.
    std::vector<IUnknown*> kept;
};

} // namespace GpuTest
