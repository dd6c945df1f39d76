// The device: creates every resource, view, state object and shader, keeps what is bound the
// Direct3D way (slots per stage, input slots, targets) and turns it into GL state right before a
// draw, touching only what changed (dirty flags here, GLStateCache below them).
// Does not: own the window or present (the swap chain does); deferred contexts; queries.
#pragma once

#include "ComObject.h"
#include "d3d10/gl/GLContext.h"
#include "d3d10/gl/GLStateCache.h"
#include "d3d10/gl/StreamOutputEnd.h"
#include "d3d10/gl/UploadRing.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace D3D10GL
{

// The device keeps shader programs only as const pointers in activePrograms and in the pipeline
// cache keys, and drops them through Forget(const ShaderProgram*).
struct ShaderProgram;
class Buffer;
class Texture;
class ShaderResourceView;
class RenderTargetView;
class DepthStencilView;
struct BlendGL;
struct RasterizerGL;
struct DepthGL;
// Each of the three state aliases below pairs a Direct3D state interface and its description with
// a GL-side form; the device holds bound and default states through Ref.
template <class Interface, class Desc, class GLForm> class TranslatedState;
using BlendState = TranslatedState<ID3D10BlendState, D3D10_BLEND_DESC, BlendGL>;
using RasterizerState = TranslatedState<ID3D10RasterizerState, D3D10_RASTERIZER_DESC, RasterizerGL>;
using DepthStencilState = TranslatedState<ID3D10DepthStencilState, D3D10_DEPTH_STENCIL_DESC, DepthGL>;
class SamplerState;
class InputLayout;
// One shader object template serves all three stages; only the Direct3D interface differs between
// the aliases below.
template <class Interface> class ShaderObject;
using VertexShader = ShaderObject<ID3D10VertexShader>;
using GeometryShader = ShaderObject<ID3D10GeometryShader>;
using PixelShader = ShaderObject<ID3D10PixelShader>;
struct VertexArray;

// Vertex, geometry and pixel, in that order: D3D10DeviceBindings.cpp indexes stages with
// VertexStage = 0, GeometryStage = 1 and PixelStage = 2, and activePrograms and PipelineKey use
// the same length.
constexpr unsigned StageCount = 3;
constexpr unsigned ViewSlots = D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT;

// Every Direct3D call on the device lands here; most binding calls just record a reference and set
// a dirty bit, and the GL work waits for the next draw.
class Device final : public ComObject<ID3D10Device>
{
public:
    // The device takes ownership of the context; Context() dereferences it without a check, so it
    // must not be null.
    explicit Device(std::unique_ptr<GLContext> context);
    ~Device() override;

    GLContext& Context() { return *context; }
    GLStateCache& GL() { return gl; }
    // GL state was changed outside the draw path (the swap chain's blit): set it again next draw.
    void InvalidatePipeline() { dirty |= DirtyPipeline; }
    // Ring() dereferences ring without a check, so it is only usable once ring has been created.
    UploadRing& Ring() { return *ring; }
    // A constant buffer's contents moved to another range: bindings must follow.
    void ConstantsMoved() { dirty |= DirtyResources; }
    // Frames replayed unseen (see D3D10Replay.h): only stream output is drawn.
    void SkipRasterizing(bool skip) { skipRasterizing = skip; }

    // Called by objects as they die, so that no cache keeps their GL names.
    void Forget(const RenderTargetView* view);
    // Each Forget overload drops the cache entries that hold the dying object, so that a later
    // object at the same address cannot hit a stale framebuffer or pipeline.
    void Forget(const DepthStencilView* view);
    void Forget(const ShaderProgram* program);
    // Takes a GL buffer name, not a Buffer object, so callers must pass it before the GL name is
    // deleted.
    void ForgetBuffer(GLuint buffer);
    // Register and Unregister keep the vertexArrays set; each vertex array must be unregistered
    // before it dies, or the set keeps a dangling pointer.
    void Register(VertexArray* vertexArray);
    void Unregister(VertexArray* vertexArray);

    // Input assembler
    void IASetInputLayout(ID3D10InputLayout* layout) override;
    void IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers,
                            const UINT* strides, const UINT* offsets) override;
    void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT Format, UINT Offset) override;
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY Topology) override;

    // Shader stages
    void VSSetShader(ID3D10VertexShader* shader) override;
    void GSSetShader(ID3D10GeometryShader* shader) override;
    void PSSetShader(ID3D10PixelShader* shader) override;
    void VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers) override;
    void GSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers) override;
    void PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* buffers) override;
    void VSSetShaderResources(UINT StartSlot, UINT NumViews, ID3D10ShaderResourceView* const* views) override;
    void GSSetShaderResources(UINT StartSlot, UINT NumViews, ID3D10ShaderResourceView* const* views) override;
    void PSSetShaderResources(UINT StartSlot, UINT NumViews, ID3D10ShaderResourceView* const* views) override;
    void VSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState* const* samplers) override;
    void GSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState* const* samplers) override;
    void PSSetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState* const* samplers) override;

    // Stream output, rasterizer, output merger
    void SOSetTargets(UINT NumBuffers, ID3D10Buffer* const* targets, const UINT* offsets) override;
    void RSSetState(ID3D10RasterizerState* state) override;
    void RSSetViewports(UINT NumViewports, const D3D10_VIEWPORT* viewports) override;
    void OMSetRenderTargets(UINT NumViews, ID3D10RenderTargetView* const* targets,
                            ID3D10DepthStencilView* depth) override;
    void OMSetBlendState(ID3D10BlendState* state, const FLOAT BlendFactor[4], UINT SampleMask) override;
    void OMSetDepthStencilState(ID3D10DepthStencilState* state, UINT StencilRef) override;

    // Drawing and clearing
    void Draw(UINT VertexCount, UINT StartVertexLocation) override;
    void DrawIndexed(UINT IndexCount, UINT StartIndexLocation, INT BaseVertexLocation) override;
    void DrawInstanced(UINT VertexCountPerInstance, UINT InstanceCount, UINT StartVertexLocation,
                       UINT StartInstanceLocation) override;
    void DrawIndexedInstanced(UINT IndexCountPerInstance, UINT InstanceCount, UINT StartIndexLocation,
                              INT BaseVertexLocation, UINT StartInstanceLocation) override;
    void ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT ColorRGBA[4]) override;
    void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT ClearFlags, FLOAT Depth,
                               UINT8 Stencil) override;

    // Resource contents
    void UpdateSubresource(ID3D10Resource* dst, UINT DstSubresource, const D3D10_BOX* pDstBox,
                           const void* pSrcData, UINT SrcRowPitch, UINT SrcDepthPitch) override;
    void CopyResource(ID3D10Resource* dst, ID3D10Resource* src) override;
    void GenerateMips(ID3D10ShaderResourceView* view) override;
    void Flush() override;
    void ClearState() override;

    // Creation
    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                         ID3D10Buffer** buffer) override;
    HRESULT CreateTexture1D(const D3D10_TEXTURE1D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                            ID3D10Texture1D** texture) override;
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                            ID3D10Texture2D** texture) override;
    HRESULT CreateTexture3D(const D3D10_TEXTURE3D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                            ID3D10Texture3D** texture) override;
    HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D10ShaderResourceView** view) override;
    HRESULT CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                   ID3D10RenderTargetView** view) override;
    HRESULT CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D10DepthStencilView** view) override;
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT NumElements,
                              const void* shaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                              ID3D10InputLayout** layout) override;
    HRESULT CreateVertexShader(const void* bytecode, SIZE_T BytecodeLength,
                               ID3D10VertexShader** shader) override;
    HRESULT CreateGeometryShader(const void* bytecode, SIZE_T BytecodeLength,
                                 ID3D10GeometryShader** shader) override;
    HRESULT CreateGeometryShaderWithStreamOutput(const void* bytecode, SIZE_T BytecodeLength,
                                                 const D3D10_SO_DECLARATION_ENTRY* declaration,
                                                 UINT NumEntries, UINT OutputStreamStride,
                                                 ID3D10GeometryShader** shader) override;
    HRESULT CreatePixelShader(const void* bytecode, SIZE_T BytecodeLength,
                              ID3D10PixelShader** shader) override;
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) override;
    HRESULT CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc,
                                    ID3D10DepthStencilState** state) override;
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) override;
    HRESULT CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** state) override;

private:
    // Each flag is one bit, so several can be set by one call (a shader change sets DirtyPipeline
    // | DirtyResources). DirtyAll sets every bit, and it is both the starting value and what
    // ClearState restores, so the first draw after either applies everything.
    enum Dirty : unsigned
    {
        DirtyPipeline = 1u << 0,  // shaders, stream-output targets
        DirtyTargets = 1u << 1,   // render targets, depth view
        DirtyInput = 1u << 2,     // layout, vertex and index buffers
        DirtyResources = 1u << 3, // constant buffers, views, samplers of any stage
        DirtyBlend = 1u << 4,
        DirtyRasterizer = 1u << 5,
        DirtyDepth = 1u << 6,
        DirtyViewport = 1u << 7,
        DirtyAll = ~0u,
    };

    // One per stage in stages; a slot holds a reference, so a bound object stays alive while bound
    // even if the application releases it.
    struct StageBindings
    {
        RefSlots<Buffer, D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT> constantBuffers;
        RefSlots<ShaderResourceView, ViewSlots> views;
        RefSlots<SamplerState, D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT> samplers;
    };
    // Stride and offset are compared on their own by IASetVertexBuffers, since Assign only tracks
    // the buffer pointer.
    struct VertexBufferBinding
    {
        Ref<Buffer> buffer;
        UINT stride = 0;
        UINT offset = 0;
    };
    // When append is set, offset is stored as 0 and the write position comes from the buffer's
    // previous stream output instead.
    struct StreamOutputBinding
    {
        Ref<Buffer> buffer;
        UINT offset = 0;
        bool append = false; // start where the buffer's last stream output ended
        UINT start = 0;      // of the draw in progress
    };

    // Shared by the VS, GS and PS wrappers; slots beyond the stage's slot count are ignored rather
    // than rejected.
    void SetConstantBuffers(unsigned stage, UINT start, UINT count, ID3D10Buffer* const* buffers);
    void SetShaderResources(unsigned stage, UINT start, UINT count, ID3D10ShaderResourceView* const* views);
    void SetSamplers(unsigned stage, UINT start, UINT count, ID3D10SamplerState* const* samplers);
    void CreateDefaultObjects();
    // Takes an untyped pointer because framebuffer keys hold render target and depth views alike
    // as const void*.
    void ForgetFramebuffersOf(const void* view);
    void ApplyStartupState();

    // Draw preparation (DeviceDraw.cpp). False: nothing can be drawn (no vertex shader, no topology).
    bool PrepareDraw(GLenum* mode);
    void ApplyPipeline();
    void ApplyTargets();
    void ApplyInput();
    void ApplyResources();
    // OMSetRenderTargets marks DirtyResources on any target change, because a texture that is also
    // a target reads as unbound.
    bool BoundAsTarget(const Texture* texture) const;
    // Backed by the device-owned nullTexture1D, nullTexture2D and nullTexture3D names, one per
    // target kind.
    GLuint NullTexture(GLenum target) const;
    bool StreamsOutOnly() const;
    bool BeginStreamOutput(GLenum drawMode);
    void EndStreamOutput();
    // Looks up or builds a framebuffer in framebuffers, keyed by the bound view pointers.
    GLuint Framebuffer();
    // Keyed on the three per-stage programs, so the same vertex, geometry and pixel combination
    // reuses one GL pipeline.
    GLuint Pipeline(const ShaderProgram* vs, const ShaderProgram* gs, const ShaderProgram* ps);

    std::unique_ptr<GLContext> context;
    GLStateCache gl;
    std::unique_ptr<UploadRing> ring;
    // Starts with every bit set, so the first draw applies the whole state even though no binding
    // call has run.
    unsigned dirty = DirtyAll;
    // Set through SkipRasterizing; it changes no dirty bit itself.
    bool skipRasterizing = false;

    // What the Direct3D side has bound.
    Ref<InputLayout> inputLayout;
    std::array<VertexBufferBinding, D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT> vertexBuffers;
    Ref<Buffer> indexBuffer;
    // Matches the value IASetIndexBuffer restores when the index buffer is unbound.
    DXGI_FORMAT indexFormat = DXGI_FORMAT_R16_UINT;
    UINT indexOffset = 0;
    // IASetPrimitiveTopology sets no dirty bit, so the topology is read at every draw; left
    // undefined, PrepareDraw reports nothing to draw.
    D3D10_PRIMITIVE_TOPOLOGY topology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    Ref<VertexShader> vertexShader;
    Ref<GeometryShader> geometryShader;
    Ref<PixelShader> pixelShader;
    std::array<StageBindings, StageCount> stages;
    std::array<StreamOutputBinding, D3D10_SO_BUFFER_SLOT_COUNT> streamOutput;
    Ref<RasterizerState> rasterizerState;
    // Only one viewport is kept: RSSetViewports stores the first of the array it is given.
    D3D10_VIEWPORT viewport{};
    RefSlots<RenderTargetView, MaxColorTargets> renderTargets;
    Ref<DepthStencilView> depthView;
    Ref<BlendState> blendState;
    // Four ones is also what OMSetBlendState stores when passed a null factor, so passing null
    // after ClearState changes nothing.
    std::array<float, 4> blendFactor{1, 1, 1, 1};
    Ref<DepthStencilState> depthStencilState;

    // Direct3D's defaults, used where a null state is bound.
    Ref<BlendState> defaultBlend;
    Ref<RasterizerState> defaultRasterizer;
    Ref<DepthStencilState> defaultDepthStencil;
    Ref<SamplerState> defaultSampler;

    // The programs of the current pipeline, per stage (null: stage empty).
    std::array<const ShaderProgram*, StageCount> activePrograms{};
    // captureMode, capturedPrimitive and primitivesWritten belong to the draw in progress;
    // primitivesWritten is a shared_ptr, so it can outlive that draw.
    bool capturing = false; // the current pipeline streams out to bound targets
    GLenum captureMode = GL_POINTS;
    GLenum capturedPrimitive = GL_POINTS;                 // of the draw in progress
    std::shared_ptr<PrimitivesWritten> primitivesWritten; // of the draw in progress

    // GL objects owned by the device.
    GLuint nullTexture1D = 0, nullTexture2D = 0, nullTexture3D = 0;
    std::unique_ptr<VertexArray> emptyVertexArray;
    GLuint emptyFramebuffer = 0;
    GLuint transformFeedback = 0;
    // Raw pointers filled by Register and emptied by Unregister; the set owns none of them, unlike
    // emptyVertexArray.
    std::set<VertexArray*> vertexArrays;

    using FramebufferKey = std::array<const void*, MaxColorTargets + 1>;
    std::map<FramebufferKey, GLuint> framebuffers;
    using PipelineKey = std::array<const ShaderProgram*, StageCount>;
    std::map<PipelineKey, GLuint> pipelines;
};

} // namespace D3D10GL

namespace D3D10GL
{

// Follows the COM rule that an out pointer carries a reference: the device is AddRef'd before
// being handed out, and the caller must Release it.
template <class Interface> void DeviceChild<Interface>::GetDevice(ID3D10Device** out)
{
    device.AddRef();
    *out = &device;
}

} // namespace D3D10GL
