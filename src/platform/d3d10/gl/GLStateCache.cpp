// GL state shadow (see GLStateCache.h).
#include "GLStateCache.h"

namespace D3D10GL
{

void GLStateCache::Enable(GLenum capability, bool on)
{
    if (on)
        GL_CALL(glEnable(capability));
    else
        GL_CALL(glDisable(capability));
}

void GLStateCache::BindDrawFramebuffer(GLuint name)
{
    // A name equal to the shadow issues no GL call; the shadow starts at 0, so binding framebuffer
    // 0 before anything else is skipped.
    if (framebuffer != name)
    {
        GL_CALL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, name));
        framebuffer = name;
    }
}

void GLStateCache::BindProgramPipeline(GLuint name)
{
    if (pipeline != name)
    {
        GL_CALL(glBindProgramPipeline(name));
        pipeline = name;
    }
}

void GLStateCache::BindVertexArray(GLuint name)
{
    if (vertexArray != name)
    {
        GL_CALL(glBindVertexArray(name));
        vertexArray = name;
    }
}

void GLStateCache::BindUniformBuffer(unsigned binding, GLuint buffer, GLintptr offset, GLsizeiptr size)
{
    // Bindings at or past MaxUniformBufferBindings are dropped without a GL call or any error.
    if (binding >= uniformBuffers.size())
        return;
    UniformBinding& bound = uniformBuffers[binding];
    // All three values must match to skip. For example, the same buffer at a new offset is
    // rebound.
    if (bound.buffer == buffer && bound.offset == offset && bound.size == size)
        return;
    // Buffer 0 clears the binding through glBindBufferBase. Offset and size are not sent to GL,
    // but they are still recorded below.
    if (buffer)
        GL_CALL(glBindBufferRange(GL_UNIFORM_BUFFER, binding, buffer, offset, size));
    else
        GL_CALL(glBindBufferBase(GL_UNIFORM_BUFFER, binding, 0));
    // The shadow records the arguments exactly as given, so a repeated unbind with the same offset
    // and size is skipped.
    bound = {buffer, offset, size};
}

void GLStateCache::BindTexture(unsigned unit, GLuint texture)
{
    // Units at or past MaxTextureUnits are ignored silently; BindSampler applies the same bound to
    // the sampler array.
    if (unit < textures.size() && textures[unit] != texture)
    {
        GL_CALL(glBindTextureUnit(unit, texture));
        textures[unit] = texture;
    }
}

void GLStateCache::BindSampler(unsigned unit, GLuint sampler)
{
    if (unit < samplers.size() && samplers[unit] != sampler)
    {
        GL_CALL(glBindSampler(unit, sampler));
        samplers[unit] = sampler;
    }
}

void GLStateCache::SetRasterizerDiscard(bool discard)
{
    if (rasterizerDiscard != discard)
    {
        // Enable does no comparing itself: every caller in this class checks its own shadow first,
        // as here.
        Enable(GL_RASTERIZER_DISCARD, discard);
        rasterizerDiscard = discard;
    }
}

void GLStateCache::SetProgramPointSize(bool fromShader)
{
    if (programPointSize != fromShader)
    {
        Enable(GL_PROGRAM_POINT_SIZE, fromShader);
        programPointSize = fromShader;
    }
}

void GLStateCache::SetViewport(GLint x, GLint y, GLsizei width, GLsizei height, float minDepth,
                               float maxDepth)
{
    // The rectangle is compared as one four-int array. Because the shadow starts at all -1, a
    // first call with any other rectangle reaches glViewport.
    const std::array<GLint, 4> wanted{x, y, width, height};
    if (viewport != wanted)
    {
        GL_CALL(glViewport(x, y, width, height));
        viewport = wanted;
    }
    // The depth range is checked separately, so a change in depth alone issues only glDepthRangef.
    const std::array<float, 2> range{minDepth, maxDepth};
    if (depthRange != range)
    {
        GL_CALL(glDepthRangef(minDepth, maxDepth));
        depthRange = range;
    }
}

void GLStateCache::Apply(const BlendGL& wanted, const std::array<float, 4>& factor)
{
    // The enable flag and color mask of each target are compared one by one, and only targets that
    // differ get an indexed GL call.
    for (unsigned i = 0; i < MaxColorTargets; ++i)
    {
        if (blend.enable[i] != wanted.enable[i])
        {
            if (wanted.enable[i])
                GL_CALL(glEnablei(GL_BLEND, i));
            else
                GL_CALL(glDisablei(GL_BLEND, i));
        }
        const auto& mask = wanted.colorMask[i];
        if (blend.colorMask[i] != mask)
            GL_CALL(glColorMaski(i, mask[0], mask[1], mask[2], mask[3]));
    }
    // glBlendFuncSeparate takes all four factors, so a change in any one of them resends all four.
    if (blend.srcRGB != wanted.srcRGB || blend.dstRGB != wanted.dstRGB || blend.srcAlpha != wanted.srcAlpha ||
        blend.dstAlpha != wanted.dstAlpha)
        GL_CALL(glBlendFuncSeparate(wanted.srcRGB, wanted.dstRGB, wanted.srcAlpha, wanted.dstAlpha));
    if (blend.equationRGB != wanted.equationRGB || blend.equationAlpha != wanted.equationAlpha)
        GL_CALL(glBlendEquationSeparate(wanted.equationRGB, wanted.equationAlpha));
    // The whole struct is copied only after the per-field calls, so every field compared above now
    // matches what GL holds.
    blend = wanted;
    if (blendFactor != factor)
    {
        GL_CALL(glBlendColor(factor[0], factor[1], factor[2], factor[3]));
        blendFactor = factor;
    }
}

void GLStateCache::Apply(const RasterizerGL& wanted)
{
    // Each rasterizer field is compared against the shadow on its own, and the struct is stored
    // once at the end of the method.
    if (rasterizer.cull != wanted.cull)
        Enable(GL_CULL_FACE, wanted.cull);
    if (rasterizer.cullFace != wanted.cullFace)
        GL_CALL(glCullFace(wanted.cullFace));
    if (rasterizer.frontFace != wanted.frontFace)
        GL_CALL(glFrontFace(wanted.frontFace));
    if (rasterizer.polygonMode != wanted.polygonMode)
        GL_CALL(glPolygonMode(GL_FRONT_AND_BACK, wanted.polygonMode));
    if (rasterizer.depthClamp != wanted.depthClamp)
        Enable(GL_DEPTH_CLAMP, wanted.depthClamp);
    if (rasterizer.polygonOffset != wanted.polygonOffset)
        Enable(GL_POLYGON_OFFSET_FILL, wanted.polygonOffset);
    // DepthBiasClamp needs GL 4.6 (glPolygonOffsetClamp), which the GL 4.5 library does not export.
    if (rasterizer.offsetFactor != wanted.offsetFactor || rasterizer.offsetUnits != wanted.offsetUnits)
        GL_CALL(glPolygonOffset(wanted.offsetFactor, wanted.offsetUnits));
    rasterizer = wanted;
}

void GLStateCache::Apply(const DepthGL& wanted)
{
    if (depth.test != wanted.test)
        Enable(GL_DEPTH_TEST, wanted.test);
    if (depth.writeMask != wanted.writeMask)
        GL_CALL(glDepthMask(wanted.writeMask));
    if (depth.func != wanted.func)
        GL_CALL(glDepthFunc(wanted.func));
    depth = wanted;
}

// Resetting the shadow to ~0u makes the next bind of any other name differ from the stored value,
// so that bind reaches GL. A deleted name that is not the bound one leaves the shadow untouched.
void GLStateCache::ForgetFramebuffer(GLuint name)
{
    if (framebuffer == name)
        framebuffer = ~0u;
}

void GLStateCache::ForgetProgramPipeline(GLuint name)
{
    if (pipeline == name)
        pipeline = ~0u;
}

void GLStateCache::ForgetVertexArray(GLuint name)
{
    if (vertexArray == name)
        vertexArray = ~0u;
}

void GLStateCache::ForgetBuffer(GLuint name)
{
    // Every binding that holds the buffer is reset, and offset and size are also set to -1, so
    // none of those bindings can compare equal on the next bind.
    for (auto& bound : uniformBuffers)
        if (bound.buffer == name)
            bound = {~0u, -1, -1};
}

void GLStateCache::ForgetTexture(GLuint name)
{
    for (auto& bound : textures)
        if (bound == name)
            bound = ~0u;
}

void GLStateCache::ForgetSampler(GLuint name)
{
    for (auto& bound : samplers)
        if (bound == name)
            bound = ~0u;
}

} // namespace D3D10GL
