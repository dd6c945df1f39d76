// The Direct3D 10 interface this program draws through, implemented on OpenGL 4.5 core.
// Interfaces, argument orders and result codes are Direct3D's, so engine code reads as on
// Windows; everything GL stays inside the .cpp files of this folder.
// Does not: multisampling, stencil, cube maps, texture arrays, queries, predication, or any
// method the program never calls. Unsupported descriptions fail with E_INVALIDARG.
// One device per process, used from the thread that created it.
#pragma once

#include "D3D10Types.h"
#include "dxgi.h"

struct ID3D10Device;

struct ID3D10DeviceChild : IUnknown
{
    // Hands out the creating device with a new reference.
    virtual void GetDevice(ID3D10Device** device) = 0;
};

// ---- resources -----------------------------------------------------------------------------

struct ID3D10Resource : ID3D10DeviceChild
{
    virtual void GetType(D3D10_RESOURCE_DIMENSION* dimension) = 0;
};

struct ID3D10Buffer : ID3D10Resource
{
    // Only D3D10_MAP_WRITE_DISCARD on dynamic buffers with CPU write access.
    virtual HRESULT Map(D3D10_MAP MapType, UINT MapFlags, void** data) = 0;
    virtual void Unmap() = 0;
    virtual void GetDesc(D3D10_BUFFER_DESC* desc) = 0;
};

struct ID3D10Texture1D : ID3D10Resource
{
    virtual HRESULT Map(UINT Subresource, D3D10_MAP MapType, UINT MapFlags, void** data) = 0;
    virtual void Unmap(UINT Subresource) = 0;
    virtual void GetDesc(D3D10_TEXTURE1D_DESC* desc) = 0;
};

// Map with D3D10_MAP_WRITE_DISCARD on dynamic textures; D3D10_MAP_READ on staging textures
// (after CopyResource), which is how frames are read back.
struct ID3D10Texture2D : ID3D10Resource
{
    virtual HRESULT Map(UINT Subresource, D3D10_MAP MapType, UINT MapFlags,
                        D3D10_MAPPED_TEXTURE2D* mapped) = 0;
    virtual void Unmap(UINT Subresource) = 0;
    virtual void GetDesc(D3D10_TEXTURE2D_DESC* desc) = 0;
};

struct ID3D10Texture3D : ID3D10Resource
{
    virtual HRESULT Map(UINT Subresource, D3D10_MAP MapType, UINT MapFlags,
                        D3D10_MAPPED_TEXTURE3D* mapped) = 0;
    virtual void Unmap(UINT Subresource) = 0;
    virtual void GetDesc(D3D10_TEXTURE3D_DESC* desc) = 0;
};

inline constexpr IID IID_ID3D10Texture2D = {
    0x9b7e4c04, 0x342c, 0x4106, {0xa1, 0x9f, 0x4f, 0x27, 0x04, 0xf6, 0x89, 0xf0}};

// ---- views ---------------------------------------------------------------------------------

struct ID3D10View : ID3D10DeviceChild
{
    // The viewed resource, with a new reference.
    virtual void GetResource(ID3D10Resource** resource) = 0;
};

struct ID3D10ShaderResourceView : ID3D10View
{
    virtual void GetDesc(D3D10_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};

struct ID3D10RenderTargetView : ID3D10View
{
    virtual void GetDesc(D3D10_RENDER_TARGET_VIEW_DESC* desc) = 0;
};

struct ID3D10DepthStencilView : ID3D10View
{
    virtual void GetDesc(D3D10_DEPTH_STENCIL_VIEW_DESC* desc) = 0;
};

// ---- state objects, shaders, layouts -------------------------------------------------------

struct ID3D10BlendState : ID3D10DeviceChild
{
    virtual void GetDesc(D3D10_BLEND_DESC* desc) = 0;
};

struct ID3D10RasterizerState : ID3D10DeviceChild
{
    virtual void GetDesc(D3D10_RASTERIZER_DESC* desc) = 0;
};

struct ID3D10DepthStencilState : ID3D10DeviceChild
{
    virtual void GetDesc(D3D10_DEPTH_STENCIL_DESC* desc) = 0;
};

struct ID3D10SamplerState : ID3D10DeviceChild
{
    virtual void GetDesc(D3D10_SAMPLER_DESC* desc) = 0;
};

struct ID3D10InputLayout : ID3D10DeviceChild
{
};
struct ID3D10VertexShader : ID3D10DeviceChild
{
};
struct ID3D10GeometryShader : ID3D10DeviceChild
{
};
struct ID3D10PixelShader : ID3D10DeviceChild
{
};

// ---- the device ----------------------------------------------------------------------------

// Binding calls keep references to nothing: as in Direct3D, the caller keeps bound objects alive.
// A null state object means Direct3D's default state; an unbound texture reads as zero.
struct ID3D10Device : IUnknown
{
    // Input assembler
    virtual void IASetInputLayout(ID3D10InputLayout* layout) = 0;
    virtual void IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers,
                                    const UINT* strides, const UINT* offsets) = 0;
    virtual void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT Format, UINT Offset) = 0;
    virtual void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY Topology) = 0;

    // Shader stages
    virtual void VSSetShader(ID3D10VertexShader* shader) = 0;
    virtual void GSSetShader(ID3D10GeometryShader* shader) = 0;
    virtual void PSSetShader(ID3D10PixelShader* shader) = 0;
    virtual void VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers) = 0;
    virtual void GSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers) = 0;
    virtual void PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers) = 0;
    virtual void VSSetShaderResources(UINT StartSlot, UINT NumViews,
                                      ID3D10ShaderResourceView* const* views) = 0;
    virtual void GSSetShaderResources(UINT StartSlot, UINT NumViews,
                                      ID3D10ShaderResourceView* const* views) = 0;
    virtual void PSSetShaderResources(UINT StartSlot, UINT NumViews,
                                      ID3D10ShaderResourceView* const* views) = 0;
    virtual void VSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState* const* samplers) = 0;
    virtual void GSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState* const* samplers) = 0;
    virtual void PSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState* const* samplers) = 0;

    // Stream output, rasterizer, output merger
    virtual void SOSetTargets(UINT NumBuffers, ID3D10Buffer* const* targets, const UINT* offsets) = 0;
    virtual void RSSetState(ID3D10RasterizerState* state) = 0;
    virtual void RSSetViewports(UINT NumViewports, const D3D10_VIEWPORT* viewports) = 0;
    virtual void OMSetRenderTargets(UINT NumViews, ID3D10RenderTargetView* const* targets,
                                    ID3D10DepthStencilView* depth) = 0;
    // BlendFactor may be null (1, 1, 1, 1); the sample mask is accepted and ignored (no multisampling).
    virtual void OMSetBlendState(ID3D10BlendState* state, const FLOAT BlendFactor[4], UINT SampleMask) = 0;
    virtual void OMSetDepthStencilState(ID3D10DepthStencilState* state, UINT StencilRef) = 0;

    // Drawing and clearing
    virtual void Draw(UINT VertexCount, UINT StartVertexLocation) = 0;
    virtual void DrawIndexed(UINT IndexCount, UINT StartIndexLocation, INT BaseVertexLocation) = 0;
    virtual void DrawInstanced(UINT VertexCountPerInstance, UINT InstanceCount, UINT StartVertexLocation,
                               UINT StartInstanceLocation) = 0;
    virtual void DrawIndexedInstanced(UINT IndexCountPerInstance, UINT InstanceCount, UINT StartIndexLocation,
                                      INT BaseVertexLocation, UINT StartInstanceLocation) = 0;
    virtual void ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT ColorRGBA[4]) = 0;
    virtual void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT ClearFlags, FLOAT Depth,
                                       UINT8 Stencil) = 0;

    // Resource contents
    // pDstBox: byte range (left..right) of a buffer, or a texel box of a texture; null = whole.
    virtual void UpdateSubresource(ID3D10Resource* dst, UINT DstSubresource, const D3D10_BOX* pDstBox,
                                   const void* pSrcData, UINT SrcRowPitch, UINT SrcDepthPitch) = 0;
    // Same-sized, same-format resources; a staging destination becomes readable through Map.
    virtual void CopyResource(ID3D10Resource* dst, ID3D10Resource* src) = 0;
    virtual void GenerateMips(ID3D10ShaderResourceView* view) = 0;
    virtual void Flush() = 0;
    // Unbinds everything and returns every state to Direct3D's defaults.
    virtual void ClearState() = 0;

    // Creation
    virtual HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                 ID3D10Buffer** buffer) = 0;
    // initialData: one entry per subresource (mip level, level 0 first), or null.
    virtual HRESULT CreateTexture1D(const D3D10_TEXTURE1D_DESC* desc,
                                    const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Texture1D** texture) = 0;
    virtual HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc,
                                    const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Texture2D** texture) = 0;
    virtual HRESULT CreateTexture3D(const D3D10_TEXTURE3D_DESC* desc,
                                    const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Texture3D** texture) = 0;
    // desc may be null: a view of the whole resource in its own format.
    virtual HRESULT CreateShaderResourceView(ID3D10Resource* resource,
                                             const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D10ShaderResourceView** view) = 0;
    virtual HRESULT CreateRenderTargetView(ID3D10Resource* resource,
                                           const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                           ID3D10RenderTargetView** view) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D10Resource* resource,
                                           const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                           ID3D10DepthStencilView** view) = 0;
    virtual HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT NumElements,
                                      const void* shaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                                      ID3D10InputLayout** layout) = 0;
    virtual HRESULT CreateVertexShader(const void* bytecode, SIZE_T BytecodeLength,
                                       ID3D10VertexShader** shader) = 0;
    virtual HRESULT CreateGeometryShader(const void* bytecode, SIZE_T BytecodeLength,
                                         ID3D10GeometryShader** shader) = 0;
    virtual HRESULT CreateGeometryShaderWithStreamOutput(const void* bytecode, SIZE_T BytecodeLength,
                                                         const D3D10_SO_DECLARATION_ENTRY* declaration,
                                                         UINT NumEntries, UINT OutputStreamStride,
                                                         ID3D10GeometryShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* bytecode, SIZE_T BytecodeLength,
                                      ID3D10PixelShader** shader) = 0;
    virtual HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc,
                                            ID3D10DepthStencilState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc,
                                          ID3D10RasterizerState** state) = 0;
    virtual HRESULT CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** state) = 0;
};

// Creates the one device and a swap chain on desc->OutputWindow (an SDL window made with
// SDL_WINDOW_OPENGL), or headless when OutputWindow is null. adapter may be null (the default
// adapter). The driver type, software module and flags are accepted and ignored.
HRESULT D3D10CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE DriverType, HMODULE Software,
                                      UINT Flags, UINT SDKVersion, DXGI_SWAP_CHAIN_DESC* desc,
                                      IDXGISwapChain** swapChain, ID3D10Device** device);

#include "d3d10/compiler/D3D10Compiler.h"
#include "D3D10DeviceStats.h"
