// Draw time: what the binding calls marked dirty is brought to GL here, through the GL state
// shadow, and then the draw call is issued. Stream output brackets the draw with transform feedback.
#include "D3D10Buffer.h"
#include "D3D10Device.h"
#include "D3D10InputLayout.h"
#include "D3D10ShaderObjects.h"
#include "d3d10/gl/D3D10StateTables.h"
#include "D3D10States.h"
#include "D3D10Texture.h"
#include "D3D10Views.h"
#include "d3d10/gl/Formats.h"

#include <cstdio>

namespace D3D10GL
{

// Turns the topology into a GL mode, then brings each dirty group of state to GL. Pipeline goes
// first because ApplyResources walks activePrograms, and ApplyPipeline is what sets them. A null
// blend, rasterizer or depth-stencil state falls back to the device's default object.
bool Device::PrepareDraw(GLenum* mode)
{
    *mode = PrimitiveMode(topology);
    // An unsupported topology or a missing vertex shader returns before dirty is cleared, so every
    // pending change stays marked for the next draw that gets through.
    if (*mode == Unsupported || !vertexShader)
        return false;
    if (dirty & DirtyPipeline)
        ApplyPipeline();
    if (dirty & DirtyTargets)
        gl.BindDrawFramebuffer(Framebuffer());
    if (dirty & DirtyInput)
        ApplyInput();
    if (dirty & DirtyResources)
        ApplyResources();
    if (dirty & DirtyBlend)
        gl.Apply((blendState ? blendState.get() : defaultBlend.get())->GL(), blendFactor);
    if (dirty & DirtyRasterizer)
        gl.Apply((rasterizerState ? rasterizerState.get() : defaultRasterizer.get())->GL());
    if (dirty & DirtyDepth)
        gl.Apply((depthStencilState ? depthStencilState.get() : defaultDepthStencil.get())->GL());
    if (dirty & DirtyViewport)
        gl.SetViewport(viewport.TopLeftX, viewport.TopLeftY, viewport.Width, viewport.Height,
                       viewport.MinDepth, viewport.MaxDepth);
    // Cleared only once every marked group has been applied.
    dirty = 0;
    return true;
}

// Builds the stage triple from the bound shader objects and decides whether this draw captures
// stream output. It then binds the cached program pipeline and sets the discard and point-size
// flags to match. It relies on vertexShader being non-null, which PrepareDraw checks.
void Device::ApplyPipeline()
{
    const ShaderProgram* vs = &vertexShader->Program();
    const ShaderProgram* gs = geometryShader ? &geometryShader->Program() : nullptr;
    const ShaderProgram* ps = pixelShader ? &pixelShader->Program() : nullptr;
    // The geometry-slot program then takes the place of the bound vertex shader and leaves no
    // geometry stage, so captureMode below becomes 0.
    if (gs && gs->stage == ShaderStage::Vertex)
    { // a pass-through stream-output shader
        vs = gs;
        gs = nullptr;
    }
    activePrograms = {vs, gs, ps};
    bool targets = false;
    // True as soon as any stream-output slot has a buffer.
    for (const auto& binding : streamOutput)
        targets |= static_cast<bool>(binding.buffer);
    const ShaderProgram* last = gs ? gs : vs;
    // Capture needs both a bound target and a last stage built to capture. For example, a
    // stream-output shader with no buffers bound simply draws.
    capturing = targets && last->capturesStreamOutput;
    // 0 tells BeginStreamOutput to derive the captured primitive from the draw mode. A geometry
    // shader supplies its own output primitive.
    captureMode = gs ? geometryShader->OutputPrimitive() : 0;
    gl.BindProgramPipeline(Pipeline(vs, gs, ps));
    // Stream output without a pixel shader is a pure computation: nothing reaches the targets.
    gl.SetRasterizerDiscard(capturing && !ps);
    // Without the shader's own size GL draws points of glPointSize (1), as Direct3D 10 always does.
    gl.SetProgramPointSize((gs ? gs : vs)->writesPointSize);
}

// Program pipelines are looked up by the (vs, gs, ps) pointer triple. A cache hit issues no GL
// call, and a new combination creates one pipeline. A null gs or ps leaves that stage empty.
GLuint Device::Pipeline(const ShaderProgram* vs, const ShaderProgram* gs, const ShaderProgram* ps)
{
    const PipelineKey key{vs, gs, ps};
    if (auto found = pipelines.find(key); found != pipelines.end())
        return found->second;
    GLuint pipeline = 0;
    GL_CALL(glCreateProgramPipelines(1, &pipeline));
    GL_CALL(glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, vs->program));
    if (gs)
        GL_CALL(glUseProgramStages(pipeline, GL_GEOMETRY_SHADER_BIT, gs->program));
    if (ps)
        GL_CALL(glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, ps->program));
    pipelines.emplace(key, pipeline);
    return pipeline;
}

GLuint Device::Framebuffer()
{
    // The key holds the color target views, with the depth view in the last entry. If all of them
    // are null, the shared emptyFramebuffer is used without a lookup.
    FramebufferKey key{};
    for (unsigned i = 0; i < MaxColorTargets; ++i)
        key[i] = renderTargets[i];
    key[MaxColorTargets] = depthView.get();
    if (key == FramebufferKey{})
        return emptyFramebuffer;
    if (auto found = framebuffers.find(key); found != framebuffers.end())
        return found->second;

    GLuint framebuffer = 0;
    GL_CALL(glCreateFramebuffers(1, &framebuffer));
    // Unbound slots get GL_NONE so shader output i keeps going to slot i. For example, targets in
    // slots 0 and 2 give {ATTACHMENT0, NONE, ATTACHMENT2, NONE, ...}.
    std::array<GLenum, MaxColorTargets> drawBuffers{};
    for (unsigned i = 0; i < MaxColorTargets; ++i)
    {
        drawBuffers[i] = renderTargets[i] ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        if (renderTargets[i])
            renderTargets[i]->Attach(framebuffer, GL_COLOR_ATTACHMENT0 + i);
    }
    GL_CALL(glNamedFramebufferDrawBuffers(framebuffer, MaxColorTargets, drawBuffers.data()));
    if (depthView)
        depthView->Attach(framebuffer);
    // Checked only in debug. An incomplete framebuffer is still cached and returned.
    if (DebugEnabled())
    {
        const GLenum status = GL_RESULT(glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER));
        if (status != GL_FRAMEBUFFER_COMPLETE)
            std::fprintf(stderr, "GL framebuffer incomplete: 0x%x\n", status);
    }
    framebuffers.emplace(key, framebuffer);
    return framebuffer;
}

void Device::ApplyInput()
{
    // A draw without an input layout binds emptyVertexArray instead.
    VertexArray& vertices = inputLayout ? inputLayout->Vertices() : *emptyVertexArray;
    gl.BindVertexArray(vertices.name);
    // Only the slots the layout reads get a buffer. An empty binding binds name 0, and the
    // VertexArray shadow skips bindings that have not changed.
    for (unsigned slot = 0; slot < InputSlots; ++slot)
    {
        if (!(vertices.usedSlots & (1u << slot)))
            continue;
        const VertexBufferBinding& binding = vertexBuffers[slot];
        vertices.BindVertexBuffer(slot, binding.buffer ? binding.buffer->Name() : 0, binding.offset,
                                  binding.stride);
    }
    // Set on every pass because the element buffer is per-VAO state and the bound VAO may have
    // just changed. With no index buffer it binds name 0.
    vertices.BindElementBuffer(indexBuffer ? indexBuffer->Name() : 0);
}

// Direct3D never lets a shader read a texture that is bound as a target of the same draw.
bool Device::BoundAsTarget(const Texture* texture) const
{
    // Compares the texture behind each color target, and then the depth view's texture, with the
    // given one.
    for (unsigned i = 0; i < MaxColorTargets; ++i)
        if (renderTargets[i] && renderTargets[i]->Viewed() == texture)
            return true;
    return depthView && depthView->Viewed() == texture;
}

// Only 1D and 3D have their own placeholder. Every other target, including arrays and cube maps,
// gets nullTexture2D.
GLuint Device::NullTexture(GLenum target) const
{
    switch (target)
    {
    case GL_TEXTURE_1D:
        return nullTexture1D;
    case GL_TEXTURE_3D:
        return nullTexture3D;
    default:
        return nullTexture2D;
    }
}

// For each active stage, walks the program's own lists of constant buffers and samplers and maps
// their Direct3D slots onto the program's GL binding points and texture units.
void Device::ApplyResources()
{
    for (unsigned stage = 0; stage < StageCount; ++stage)
    {
        const ShaderProgram* program = activePrograms[stage];
        if (!program)
            continue;
        const StageBindings& bound = stages[stage];
        for (const ConstantBufferSlot& cb : program->constantBuffers)
        {
            // A slot past the bound list counts as empty, and the GL binding point is unbound with
            // (0, 0, 0).
            const Buffer* buffer =
                cb.slot < bound.constantBuffers.size() ? bound.constantBuffers[cb.slot] : nullptr;
            if (buffer)
                gl.BindUniformBuffer(cb.binding, buffer->Name(), buffer->Offset(), buffer->Size());
            else
                gl.BindUniformBuffer(cb.binding, 0, 0, 0);
        }
        for (const CombinedSampler& sampler : program->samplers)
        {
            const ShaderResourceView* view =
                sampler.textureSlot < ViewSlots ? bound.views[sampler.textureSlot] : nullptr;
            // A view is read only if its GL target matches the sampler's and its texture is not
            // bound as a target of this draw. Otherwise the placeholder for the sampler's target
            // is bound. For example, a 2D view read by a 3D sampler gets nullTexture3D.
            const bool readable =
                view && view->Target() == sampler.glTarget && !BoundAsTarget(view->Viewed());
            gl.BindTexture(sampler.unit, readable ? view->GLTexture() : NullTexture(sampler.glTarget));
            GLuint samplerName = 0; // texelFetch-only textures need no sampler
            // A negative slot means the shader has no sampler slot. An in-range slot with no state
            // gets defaultSampler, and an out-of-range slot leaves 0.
            if (sampler.samplerSlot >= 0 && unsigned(sampler.samplerSlot) < bound.samplers.size())
            {
                const SamplerState* state = bound.samplers[sampler.samplerSlot];
                samplerName = (state ? state : defaultSampler.get())->Name();
            }
            gl.BindSampler(sampler.unit, samplerName);
        }
    }
}

// Reduces a draw mode to the primitive class glBeginTransformFeedback accepts. Any mode not
// listed, such as a triangle strip or fan, counts as triangles.
static GLenum BasePrimitive(GLenum mode)
{
    switch (mode)
    {
    case GL_POINTS:
        return GL_POINTS;
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINES_ADJACENCY:
    case GL_LINE_STRIP_ADJACENCY:
        return GL_LINES;
    default:
        return GL_TRIANGLES;
    }
}

// 1 for points, 2 for lines, and 3 for anything else.
static unsigned VerticesPerPrimitive(GLenum primitive)
{
    return primitive == GL_POINTS ? 1 : primitive == GL_LINES ? 2 : 3;
}

// As in Direct3D, a draw continues where the previous stream output into the same binding ended;
// the offset given to SOSetTargets (or the buffer's end, for -1) holds for the first draw only.
bool Device::BeginStreamOutput(GLenum drawMode)
{
    // Returns without touching GL unless ApplyPipeline turned capture on.
    if (!capturing)
        return false;
    for (unsigned i = 0; i < streamOutput.size(); ++i)
    {
        StreamOutputBinding& binding = streamOutput[i];
        // An appending binding resumes at the byte count its buffer's StreamOutput record reports;
        // a fresh one starts at its offset.
        if (binding.buffer)
            binding.start = binding.append ? binding.buffer->StreamOutput().Bytes(binding.buffer->Size())
                                           : binding.offset;
        // A start at or past the end leaves no room, so the slot is unbound. Otherwise the range
        // is the rest of the buffer: start 256 in a 1024-byte buffer gives 768 bytes.
        if (binding.buffer && binding.start < binding.buffer->Size())
            GL_CALL(glTransformFeedbackBufferRange(transformFeedback, i, binding.buffer->Name(),
                                                   binding.start, binding.buffer->Size() - binding.start));
        else
            GL_CALL(glTransformFeedbackBufferBase(transformFeedback, i, 0));
    }
    // For example, without a geometry shader, GL_TRIANGLE_STRIP is captured as GL_TRIANGLES.
    capturedPrimitive = captureMode ? captureMode : BasePrimitive(drawMode);
    GL_CALL(glBeginTransformFeedback(capturedPrimitive));
    // A fresh counter for each draw. It is a shared_ptr so that EndStreamOutput can hand it to
    // each target's record.
    primitivesWritten = std::make_shared<PrimitivesWritten>();
    primitivesWritten->Begin();
    return true;
}

void Device::EndStreamOutput()
{
    // The counter stops before transform feedback ends, the reverse of the order in
    // BeginStreamOutput.
    primitivesWritten->End();
    GL_CALL(glEndTransformFeedback());
    // The same stage ApplyPipeline tested: the geometry program if there is one, otherwise the
    // vertex program.
    const ShaderProgram* captor = activePrograms[1] ? activePrograms[1] : activePrograms[0];
    for (unsigned i = 0; i < streamOutput.size(); ++i)
    {
        StreamOutputBinding& binding = streamOutput[i];
        // Skips slots with no buffer and slots for which the program declares no stride.
        if (!binding.buffer || i >= captor->streamOutputStrides.size())
            continue;
        // Stride times the primitive's vertex count. For example, a 32-byte stride with triangles
        // gives 96 bytes.
        const unsigned bytesPerPrimitive =
            captor->streamOutputStrides[i] * VerticesPerPrimitive(capturedPrimitive);
        binding.buffer->StreamOutput().Wrote(binding.start, primitivesWritten, bytesPerPrimitive);
        // From now on this binding appends, so the next BeginStreamOutput continues after what was
        // just written.
        binding.append = true;
    }
    // Drops the device's reference. Each record keeps the copy it was handed.
    primitivesWritten.reset();
}

// A pure computation on the GPU: stream output, and no pixel shader to reach the targets.
bool Device::StreamsOutOnly() const
{
    // With a pixel shader bound, the draw is never pure computation, whatever the stream-output
    // targets.
    if (pixelShader)
        return false;
    for (const StreamOutputBinding& binding : streamOutput)
        if (binding.buffer)
            return true;
    return false;
}

// ---- draws ---------------------------------------------------------------------------------

void Device::Draw(UINT count, UINT start)
{
    DrawInstanced(count, 1, start, 0);
}

void Device::DrawInstanced(UINT count, UINT instances, UINT start, UINT startInstance)
{
    GLenum mode;
    // While rasterizing is skipped, only pure stream output runs. The check comes before
    // PrepareDraw, so a skipped draw leaves its state marked dirty.
    if (skipRasterizing && !StreamsOutOnly())
        return;
    // An empty draw returns before PrepareDraw, so pending state also waits.
    if (count == 0 || instances == 0 || !PrepareDraw(&mode))
        return;
    const bool streaming = BeginStreamOutput(mode);
    // The plain call covers a single instance from instance 0. Anything else needs the
    // base-instance variant.
    if (instances == 1 && startInstance == 0)
        GL_CALL(glDrawArrays(mode, start, count));
    else
        GL_CALL(glDrawArraysInstancedBaseInstance(mode, start, count, instances, startInstance));
    if (streaming)
        EndStreamOutput();
}

void Device::DrawIndexed(UINT count, UINT startIndex, INT baseVertex)
{
    DrawIndexedInstanced(count, 1, startIndex, baseVertex, 0);
}

void Device::DrawIndexedInstanced(UINT count, UINT instances, UINT startIndex, INT baseVertex,
                                  UINT startInstance)
{
    GLenum mode;
    if (skipRasterizing && !StreamsOutOnly())
        return;
    // Without an index buffer nothing is drawn.
    if (count == 0 || instances == 0 || !indexBuffer || !PrepareDraw(&mode))
        return;
    const GLenum type = IndexType(indexFormat);
    // A byte offset into the bound element buffer, passed as a pointer as GL expects. For example,
    // indexOffset 64 and startIndex 10 with 2-byte indices give 84.
    const auto* first = reinterpret_cast<const void*>(uintptr_t(indexOffset) +
                                                      uintptr_t(startIndex) * IndexSize(indexFormat));
    const bool streaming = BeginStreamOutput(mode);
    // A non-zero baseVertex also forces the full variant.
    if (instances == 1 && startInstance == 0 && baseVertex == 0)
        GL_CALL(glDrawElements(mode, count, type, first));
    else
        GL_CALL(glDrawElementsInstancedBaseVertexBaseInstance(mode, count, type, first, instances, baseVertex,
                                                              startInstance));
    if (streaming)
        EndStreamOutput();
}

} // namespace D3D10GL
