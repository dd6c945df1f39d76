// Shader-resource, render-target and depth-stencil views of textures. A view holds a reference
// to its texture. A shader-resource view over all of a texture's levels samples the texture
// itself; over fewer levels it is a GL texture view of its own.
// Does not: views of buffers, arrays, or formats other than the texture's own.
#pragma once

#include "ComObject.h"

#include "gl/GLTypes.h"

namespace D3D10GL
{

class Texture;

class ShaderResourceView final : public DeviceChild<ID3D10ShaderResourceView>
{
public:
    static HRESULT Create(Device& device, ID3D10Resource* resource,
                          const D3D10_SHADER_RESOURCE_VIEW_DESC* desc, ID3D10ShaderResourceView** out);
    ~ShaderResourceView() override;
    void GetResource(ID3D10Resource** out) override;
    void GetDesc(D3D10_SHADER_RESOURCE_VIEW_DESC* out) override { *out = desc; }

    GLuint GLTexture() const { return texture; }
    GLenum Target() const { return target; }
    const Texture* Viewed() const { return viewed; }

private:
    ShaderResourceView(Device& device, ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC& desc);

    Ref<ID3D10Resource> resource;
    Texture* viewed;
    D3D10_SHADER_RESOURCE_VIEW_DESC desc;
    GLuint texture = 0;
    GLenum target;
    bool ownsTexture = false;
};

class RenderTargetView final : public DeviceChild<ID3D10RenderTargetView>
{
public:
    static HRESULT Create(Device& device, ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                          ID3D10RenderTargetView** out);
    ~RenderTargetView() override;
    void GetResource(ID3D10Resource** out) override;
    void GetDesc(D3D10_RENDER_TARGET_VIEW_DESC* out) override { *out = desc; }

    const Texture* Viewed() const { return viewed; }
    void Attach(GLuint framebuffer, GLenum attachment) const;
    void Clear(const FLOAT color[4]) const;

private:
    RenderTargetView(Device& device, ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC& desc);

    Ref<ID3D10Resource> resource;
    Texture* viewed;
    D3D10_RENDER_TARGET_VIEW_DESC desc;
};

class DepthStencilView final : public DeviceChild<ID3D10DepthStencilView>
{
public:
    static HRESULT Create(Device& device, ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                          ID3D10DepthStencilView** out);
    ~DepthStencilView() override;
    void GetResource(ID3D10Resource** out) override;
    void GetDesc(D3D10_DEPTH_STENCIL_VIEW_DESC* out) override { *out = desc; }

    const Texture* Viewed() const { return viewed; }
    void Attach(GLuint framebuffer) const;
    void Clear(float depth) const;

private:
    DepthStencilView(Device& device, ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC& desc);

    Ref<ID3D10Resource> resource;
    Texture* viewed;
    D3D10_DEPTH_STENCIL_VIEW_DESC desc;
};

} // namespace D3D10GL
