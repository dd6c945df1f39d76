// The device's life cycle, object creation and resource operations (see D3D10Device.h).
// Binding is in DeviceBindings.cpp, draw-time translation in DeviceDraw.cpp.
#include "D3D10Device.h"

#include "D3D10Buffer.h"
#include "D3D10InputLayout.h"
#include "D3D10ShaderObjects.h"
#include "D3D10States.h"
#include "D3D10Texture.h"
#include "D3D10Views.h"
#include "d3d10/D3D10DeviceStats.h"
#include "d3d10/D3D10Replay.h"

#include <algorithm>

namespace D3D10GL
{

// The order matters. GL startup settings come first, then the upload ring, then the default
// objects and null textures.
Device::Device(std::unique_ptr<GLContext> context) : context(std::move(context))
{
    ApplyStartupState();
    ring = std::make_unique<UploadRing>();
    CreateDefaultObjects();
}

Device::~Device()
{
    // Dropping the bindings and the default states here releases those objects while the device
    // they point back to still exists. After that, the GL objects owned by the device's caches are
    // deleted.
    ClearState();
    defaultBlend = {};
    defaultRasterizer = {};
    defaultDepthStencil = {};
    defaultSampler = {};
    for (const auto& [key, framebuffer] : framebuffers)
        GL_CALL(glDeleteFramebuffers(1, &framebuffer));
    for (const auto& [key, pipeline] : pipelines)
        GL_CALL(glDeleteProgramPipelines(1, &pipeline));
    const GLuint nullTextures[] = {nullTexture1D, nullTexture2D, nullTexture3D};
    GL_CALL(glDeleteTextures(3, nullTextures));
    // Taken out of the registered set before its GL name is deleted, so ForgetBuffer never reaches
    // a dead vertex array.
    Unregister(emptyVertexArray.get());
    GL_CALL(glDeleteVertexArrays(1, &emptyVertexArray->name));
    GL_CALL(glDeleteFramebuffers(1, &emptyFramebuffer));
    GL_CALL(glDeleteTransformFeedbacks(1, &transformFeedback));
}

// GL settings that make GL behave as Direct3D does, made once; the shadow starts after them.
void Device::ApplyStartupState()
{
    InstallDebugOutput();
    // NDC y = +1 is row 0 of a target and depth runs 0 to 1: Direct3D's conventions.
    GL_CALL(glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE));
    // Direct3D cuts strips at the all-ones index and takes flat attributes from the first vertex.
    GL_CALL(glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX));
    GL_CALL(glProvokingVertex(GL_FIRST_VERTEX_CONVENTION));
    // Rows are packed with no padding in both directions. With GL's default of 4, a row of three
    // RGB8 texels (9 bytes) would be read as 12.
    GL_CALL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GL_CALL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
}

// A one-texel RGBA8 texture with one level, cleared to zero, so sampling it gives (0,0,0,0). Any
// target other than 1D or 2D gets a 3D texture.
static GLuint CreateNullTexture(GLenum target)
{
    GLuint name = 0;
    GL_CALL(glCreateTextures(target, 1, &name));
    switch (target)
    {
    case GL_TEXTURE_1D:
        GL_CALL(glTextureStorage1D(name, 1, GL_RGBA8, 1));
        break;
    case GL_TEXTURE_2D:
        GL_CALL(glTextureStorage2D(name, 1, GL_RGBA8, 1, 1));
        break;
    default:
        GL_CALL(glTextureStorage3D(name, 1, GL_RGBA8, 1, 1, 1));
        break;
    }
    const unsigned char zero[4] = {};
    GL_CALL(glClearTexImage(name, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero));
    return name;
}

// Each Create hands back an object holding its first reference. Adopt takes that reference over
// without adding another, so each default has exactly one owner, the device.
void Device::CreateDefaultObjects()
{
    ID3D10BlendState* blend = nullptr;
    ID3D10RasterizerState* rasterizer = nullptr;
    ID3D10DepthStencilState* depth = nullptr;
    ID3D10SamplerState* sampler = nullptr;
    BlendState::Create(*this, DefaultBlendDesc(), &blend);
    RasterizerState::Create(*this, DefaultRasterizerDesc(), &rasterizer);
    DepthStencilState::Create(*this, DefaultDepthStencilDesc(), &depth);
    SamplerState::Create(*this, DefaultSamplerDesc(), &sampler);
    defaultBlend = Ref<BlendState>::Adopt(static_cast<BlendState*>(blend));
    defaultRasterizer = Ref<RasterizerState>::Adopt(static_cast<RasterizerState*>(rasterizer));
    defaultDepthStencil = Ref<DepthStencilState>::Adopt(static_cast<DepthStencilState*>(depth));
    defaultSampler = Ref<SamplerState>::Adopt(static_cast<SamplerState*>(sampler));

    // Direct3D reads zero from an unbound texture; GL's incomplete texture would give alpha 1.
    nullTexture1D = CreateNullTexture(GL_TEXTURE_1D);
    nullTexture2D = CreateNullTexture(GL_TEXTURE_2D);
    nullTexture3D = CreateNullTexture(GL_TEXTURE_3D);

    // Registered like every other vertex array, so a dying buffer's name is also cleared from this
    // one.
    emptyVertexArray = std::make_unique<VertexArray>();
    GL_CALL(glCreateVertexArrays(1, &emptyVertexArray->name));
    Register(emptyVertexArray.get());

    // Draws with no target at all (stream output) still need a complete framebuffer.
    GL_CALL(glCreateFramebuffers(1, &emptyFramebuffer));
    // A framebuffer with no attachments is complete only with a nonzero default size. One by one
    // is enough.
    GL_CALL(glNamedFramebufferParameteri(emptyFramebuffer, GL_FRAMEBUFFER_DEFAULT_WIDTH, 1));
    GL_CALL(glNamedFramebufferParameteri(emptyFramebuffer, GL_FRAMEBUFFER_DEFAULT_HEIGHT, 1));

    GL_CALL(glCreateTransformFeedbacks(1, &transformFeedback));
    // The transform feedback object is bound once here and stays bound for the device's life.
    GL_CALL(glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, transformFeedback));
}

// ---- caches that must drop dying objects ---------------------------------------------------

template <class Map, class Predicate, class Delete>
static bool EraseIf(Map& map, Predicate matches, Delete destroy)
{
    // Matching entries are destroyed while their value is still valid, then erased. erase returns
    // the next iterator, so the loop never steps from an erased one. Returns whether anything
    // matched.
    bool erased = false;
    for (auto it = map.begin(); it != map.end();)
    {
        if (matches(it->first))
        {
            destroy(it->second);
            it = map.erase(it);
            erased = true;
        }
        else
        {
            ++it;
        }
    }
    return erased;
}

// A framebuffer key holds the color target views plus one more slot, MaxColorTargets + 1 in all. A
// view anywhere in it counts.
static bool KeyHolds(const std::array<const void*, MaxColorTargets + 1>& key, const void* view)
{
    return std::find(key.begin(), key.end(), view) != key.end();
}

// Deletes every cached framebuffer that uses the dying view. The GL shadow forgets each name
// before glDeleteFramebuffers, so it never believes a freed name is bound. If any went, the
// targets are marked dirty and the next use rebuilds a framebuffer.
void Device::ForgetFramebuffersOf(const void* view)
{
    const auto destroy = [this](GLuint framebuffer)
    {
        gl.ForgetFramebuffer(framebuffer);
        GL_CALL(glDeleteFramebuffers(1, &framebuffer));
    };
    if (EraseIf(
            framebuffers, [view](const FramebufferKey& key) { return KeyHolds(key, view); }, destroy))
        dirty |= DirtyTargets;
}

void Device::Forget(const RenderTargetView* view)
{
    ForgetFramebuffersOf(view);
}
void Device::Forget(const DepthStencilView* view)
{
    ForgetFramebuffersOf(view);
}

// Same as for views: every cached pipeline whose key holds the program is forgotten by the shadow,
// deleted, and the pipeline is marked dirty.
void Device::Forget(const ShaderProgram* program)
{
    const auto destroy = [this](GLuint pipeline)
    {
        gl.ForgetProgramPipeline(pipeline);
        GL_CALL(glDeleteProgramPipelines(1, &pipeline));
    };
    const auto holds = [program](const PipelineKey& key)
    { return std::find(key.begin(), key.end(), program) != key.end(); };
    if (EraseIf(pipelines, holds, destroy))
        dirty |= DirtyPipeline;
}

// Called by a buffer's destructor just before glDeleteBuffers. It clears the name from the GL
// shadow and from every registered vertex array.
void Device::ForgetBuffer(GLuint buffer)
{
    gl.ForgetBuffer(buffer);
    for (VertexArray* vertexArray : vertexArrays)
        vertexArray->Forget(buffer);
}

void Device::Register(VertexArray* vertexArray)
{
    vertexArrays.insert(vertexArray);
}
void Device::Unregister(VertexArray* vertexArray)
{
    vertexArrays.erase(vertexArray);
}

// ---- creation ------------------------------------------------------------------------------

HRESULT Device::CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                             ID3D10Buffer** buffer)
{
    // A null description is refused, like the other Create calls below.
    return desc ? Buffer::Create(*this, *desc, initialData, buffer) : E_INVALIDARG;
}

template <class Interface>
static HRESULT MakeTexture(Device& device, const Texture::Shape& shape,
                           const D3D10_SUBRESOURCE_DATA* initialData, UINT miscFlags, Interface** out)
{
    // GENERATE_MIPS is the only misc flag accepted. Any other bit fails before anything is
    // created.
    if (miscFlags & ~UINT(D3D10_RESOURCE_MISC_GENERATE_MIPS))
        return E_INVALIDARG;
    ID3D10Resource* resource = nullptr;
    // With a null out pointer, CreateTexture only validates. Otherwise the resource is cast to the
    // requested interface on success, and *out is set to null on failure.
    const HRESULT result = CreateTexture(device, shape, initialData, out ? &resource : nullptr);
    if (out)
        *out = SUCCEEDED(result) ? static_cast<Interface*>(resource) : nullptr;
    return result;
}

HRESULT Device::CreateTexture1D(const D3D10_TEXTURE1D_DESC* d, const D3D10_SUBRESOURCE_DATA* initialData,
                                ID3D10Texture1D** texture)
{
    // Texture arrays are not accepted: ArraySize must be 1. The missing height and depth are given
    // as 1.
    if (!d || d->ArraySize != 1)
        return E_INVALIDARG;
    const Texture::Shape shape{D3D10_RESOURCE_DIMENSION_TEXTURE1D,
                               d->Width,
                               1,
                               1,
                               d->MipLevels,
                               d->Format,
                               d->Usage,
                               d->BindFlags,
                               d->CPUAccessFlags};
    return MakeTexture(*this, shape, initialData, d->MiscFlags, texture);
}

HRESULT Device::CreateTexture2D(const D3D10_TEXTURE2D_DESC* d, const D3D10_SUBRESOURCE_DATA* initialData,
                                ID3D10Texture2D** texture)
{
    // Multisampled textures are refused: only one sample at quality 0 passes.
    if (!d || d->ArraySize != 1 || d->SampleDesc.Count != 1 || d->SampleDesc.Quality != 0)
        return E_INVALIDARG;
    const Texture::Shape shape{D3D10_RESOURCE_DIMENSION_TEXTURE2D,
                               d->Width,
                               d->Height,
                               1,
                               d->MipLevels,
                               d->Format,
                               d->Usage,
                               d->BindFlags,
                               d->CPUAccessFlags};
    return MakeTexture(*this, shape, initialData, d->MiscFlags, texture);
}

HRESULT Device::CreateTexture3D(const D3D10_TEXTURE3D_DESC* d, const D3D10_SUBRESOURCE_DATA* initialData,
                                ID3D10Texture3D** texture)
{
    if (!d)
        return E_INVALIDARG;
    // A 3D texture has no array size to check. Its depth goes where 1D and 2D shapes put 1.
    const Texture::Shape shape{D3D10_RESOURCE_DIMENSION_TEXTURE3D,
                               d->Width,
                               d->Height,
                               d->Depth,
                               d->MipLevels,
                               d->Format,
                               d->Usage,
                               d->BindFlags,
                               d->CPUAccessFlags};
    return MakeTexture(*this, shape, initialData, d->MiscFlags, texture);
}

HRESULT Device::CreateShaderResourceView(ID3D10Resource* resource,
                                         const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                         ID3D10ShaderResourceView** view)
{
    return ShaderResourceView::Create(*this, resource, desc, view);
}

HRESULT Device::CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                       ID3D10RenderTargetView** view)
{
    return RenderTargetView::Create(*this, resource, desc, view);
}

HRESULT Device::CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                       ID3D10DepthStencilView** view)
{
    return DepthStencilView::Create(*this, resource, desc, view);
}

HRESULT Device::CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* code,
                                  SIZE_T size, ID3D10InputLayout** layout)
{
    return InputLayout::Create(*this, elements, count, code, size, layout);
}

template <class Interface>
static HRESULT MakeShader(Device& device, const void* code, SIZE_T size, ShaderStage stage, Interface** out)
{
    ID3D10DeviceChild* shader = nullptr;
    // Same pattern as MakeTexture: null out only validates, and a failure leaves *out null.
    const HRESULT result = CreateShader(device, code, size, stage, out ? &shader : nullptr);
    if (out)
        *out = SUCCEEDED(result) ? static_cast<Interface*>(shader) : nullptr;
    return result;
}

HRESULT Device::CreateVertexShader(const void* code, SIZE_T size, ID3D10VertexShader** shader)
{
    return MakeShader(*this, code, size, ShaderStage::Vertex, shader);
}

HRESULT Device::CreateGeometryShader(const void* code, SIZE_T size, ID3D10GeometryShader** shader)
{
    return MakeShader(*this, code, size, ShaderStage::Geometry, shader);
}

HRESULT Device::CreatePixelShader(const void* code, SIZE_T size, ID3D10PixelShader** shader)
{
    return MakeShader(*this, code, size, ShaderStage::Pixel, shader);
}

HRESULT Device::CreateGeometryShaderWithStreamOutput(const void* code, SIZE_T size,
                                                     const D3D10_SO_DECLARATION_ENTRY* declaration,
                                                     UINT entries, UINT stride, ID3D10GeometryShader** shader)
{
    return CreateStreamOutputShader(*this, code, size, declaration, entries, stride, shader);
}

HRESULT Device::CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state)
{
    return desc ? BlendState::Create(*this, *desc, state) : E_INVALIDARG;
}

HRESULT Device::CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, ID3D10DepthStencilState** state)
{
    return desc ? DepthStencilState::Create(*this, *desc, state) : E_INVALIDARG;
}

HRESULT Device::CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state)
{
    return desc ? RasterizerState::Create(*this, *desc, state) : E_INVALIDARG;
}

HRESULT Device::CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** state)
{
    return desc ? SamplerState::Create(*this, *desc, state) : E_INVALIDARG;
}

// ---- resource operations -------------------------------------------------------------------

void Device::UpdateSubresource(ID3D10Resource* dst, UINT subresource, const D3D10_BOX* box, const void* data,
                               UINT rowPitch, UINT depthPitch)
{
    if (!dst)
        return;
    // Anything that is not a texture is taken as a buffer. A buffer has only subresource 0, so any
    // other index is ignored.
    if (Texture* texture = AsTexture(dst))
        texture->Upload(subresource, box, data, rowPitch, depthPitch);
    else if (subresource == 0)
        static_cast<Buffer*>(dst)->Update(box, data);
}

void Device::CopyResource(ID3D10Resource* dst, ID3D10Resource* src)
{
    // Copying a resource onto itself does nothing. A copy between a texture and a buffer is
    // ignored.
    if (!dst || !src || dst == src)
        return;
    Texture* to = AsTexture(dst);
    Texture* from = AsTexture(src);
    if (to && from)
        to->CopyFrom(*from);
    else if (!to && !from)
        static_cast<Buffer*>(dst)->CopyFrom(*static_cast<Buffer*>(src));
}

void Device::GenerateMips(ID3D10ShaderResourceView* view)
{
    // Builds the mip chain of the GL texture behind the view, starting from its top level.
    if (view)
        GL_CALL(glGenerateTextureMipmap(static_cast<ShaderResourceView*>(view)->GLTexture()));
}

void Device::Flush()
{
    GL_CALL(glFlush());
}

void Device::ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT color[4])
{
    // While skipRasterizing is set, clears are dropped as well.
    if (view && color && !skipRasterizing)
        static_cast<RenderTargetView*>(view)->Clear(color);
}

void Device::ClearDepthStencilView(ID3D10DepthStencilView* view, UINT flags, FLOAT depth, UINT8)
{
    // Only the depth flag acts; the stencil value is ignored. Depth is clamped first, so clearing
    // to 1.5 writes 1.
    if (view && (flags & D3D10_CLEAR_DEPTH) && !skipRasterizing)
        static_cast<DepthStencilView*>(view)->Clear(std::clamp(depth, 0.0f, 1.0f));
}

} // namespace D3D10GL

// glFinish returns only when all GL work issued so far has completed. The device argument is not
// used.
void FinishGLWork(ID3D10Device*)
{
    GL_CALL(D3D10GL::glFinish());
}

// The device passed here must be a D3D10GL::Device, because it is cast without a check.
void SkipRasterizing(ID3D10Device* device, bool skip)
{
    static_cast<D3D10GL::Device*>(device)->SkipRasterizing(skip);
}
