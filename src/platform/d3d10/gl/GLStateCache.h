// The device's shadow of GL state: each setter compares with what GL already has and issues a
// GL call only on a change, so binding the same objects draw after draw costs no GL work.
// The shadow starts from the GL defaults after the device's own start-up settings; nothing else
// may change GL state behind its back (the swap chain's blit uses named framebuffers only).
// Does not: translate Direct3D values; callers pass GL values.
#pragma once

#include "GLCall.h"

#include <array>

namespace D3D10GL
{

constexpr unsigned MaxTextureUnits = 64;
constexpr unsigned MaxUniformBufferBindings = 48; // 3 stages x 16 slots
constexpr unsigned MaxColorTargets = 8;

struct BlendGL
{
    std::array<bool, MaxColorTargets> enable{};
    std::array<std::array<GLboolean, 4>, MaxColorTargets> colorMask{};
    GLenum srcRGB = GL_ONE, dstRGB = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
    GLenum equationRGB = GL_FUNC_ADD, equationAlpha = GL_FUNC_ADD;
};

struct RasterizerGL
{
    bool cull = false;
    GLenum cullFace = GL_BACK;
    GLenum frontFace = GL_CCW;
    GLenum polygonMode = GL_FILL;
    bool depthClamp = false;
    bool polygonOffset = false;
    float offsetFactor = 0, offsetUnits = 0;
};

struct DepthGL
{
    bool test = false;
    GLboolean writeMask = GL_TRUE;
    GLenum func = GL_LESS;
};

class GLStateCache
{
public:
    void BindDrawFramebuffer(GLuint framebuffer);
    void BindProgramPipeline(GLuint pipeline);
    void BindVertexArray(GLuint vertexArray);
    void BindUniformBuffer(unsigned binding, GLuint buffer, GLintptr offset, GLsizeiptr size);
    void BindTexture(unsigned unit, GLuint texture);
    void BindSampler(unsigned unit, GLuint sampler);
    void SetRasterizerDiscard(bool discard);
    void SetProgramPointSize(bool fromShader);
    void SetViewport(GLint x, GLint y, GLsizei width, GLsizei height, float minDepth, float maxDepth);
    void Apply(const BlendGL& blend, const std::array<float, 4>& factor);
    void Apply(const RasterizerGL& rasterizer);
    void Apply(const DepthGL& depth);

    // After a GL object was deleted that may be bound: the next bind must really happen.
    void ForgetFramebuffer(GLuint framebuffer);
    void ForgetProgramPipeline(GLuint pipeline);
    void ForgetVertexArray(GLuint vertexArray);
    void ForgetBuffer(GLuint buffer);
    void ForgetTexture(GLuint texture);
    void ForgetSampler(GLuint sampler);

private:
    static void Enable(GLenum capability, bool on);

    GLuint framebuffer = 0, pipeline = 0, vertexArray = 0;
    struct UniformBinding
    {
        GLuint buffer = 0;
        GLintptr offset = 0;
        GLsizeiptr size = 0;
    };
    std::array<UniformBinding, MaxUniformBufferBindings> uniformBuffers{};
    std::array<GLuint, MaxTextureUnits> textures{};
    std::array<GLuint, MaxTextureUnits> samplers{};
    bool rasterizerDiscard = false;
    bool programPointSize = false;
    std::array<GLint, 4> viewport{-1, -1, -1, -1};
    std::array<float, 2> depthRange{0, 1};
    BlendGL blend = DefaultBlend();
    std::array<float, 4> blendFactor{0, 0, 0, 0};
    RasterizerGL rasterizer;
    DepthGL depth;

    static BlendGL DefaultBlend()
    {
        BlendGL b;
        for (auto& mask : b.colorMask)
            mask = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        return b;
    }
};

} // namespace D3D10GL
