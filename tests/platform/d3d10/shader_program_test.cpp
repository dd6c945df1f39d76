// GL programs built from compiled HLSL, drawn offscreen (surfaceless EGL, Mesa) and read back:
// constant buffers filled at the reflected offsets, stages linked by semantic, textures and
// samplers on their units, SV_Position, and stream output.
#include "d3d10/compiler/D3D10Compiler.h"
#include "d3d10/gl/ShaderProgram.h"

// The test calls GL through the layer's own entry points (D3D10GL::gl*), loaded below.
#undef GL_GLEXT_PROTOTYPES
#include "d3d10/gl/GLFunctions.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

using namespace D3D10GL;

namespace
{

// The colour target is 8 × 4 RGBA32F, so exact float values can be read back.
constexpr int width = 8;
constexpr int height = 4;

// A GL 4.5 core context with no surface and a float colour target, set up as the device sets
// up its own (upper-left origin, depth 0 to 1).
class ShaderProgramTest : public ::testing::Test
{
protected:
    // Runs once for the suite. It saves the current EGL binding, opens the surfaceless Mesa
    // display, and makes a 4.5 core context current with no config and no surface, so all drawing
    // goes to the framebuffer made in SetUp. LoadGLFunctions signals success by returning null.
    static void SetUpTestSuite()
    {
        // Other suites in this program may have a context of their own: give it back afterwards.
        previous = {eglGetCurrentDisplay(), eglGetCurrentContext(), eglGetCurrentSurface(EGL_DRAW),
                    eglGetCurrentSurface(EGL_READ)};
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
        ASSERT_TRUE(eglBindAPI(EGL_OPENGL_API));
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     4,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     5,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        ASSERT_NE(EGL_NO_CONTEXT, context);
        ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context));
        ASSERT_EQ(nullptr, LoadGLFunctions([](const char* name)
                                           { return reinterpret_cast<void*>(eglGetProcAddress(name)); }));
    }

    static void TearDownTestSuite()
    {
        // The display stays initialised: it is shared with whoever else uses the same platform.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        // The saved binding is restored only if there was one.
        if (previous.context != EGL_NO_CONTEXT)
            eglMakeCurrent(previous.display, previous.draw, previous.read, previous.context);
    }

    // Gives each test a fresh target, framebuffer, vertex array and program pipeline. Clip control
    // makes window row 0 the top row, with depth from 0 to 1. The empty vertex array lets a core
    // context draw with no attributes, and Use attaches stages to the pipeline.
    void SetUp() override
    {
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glCreateTextures(GL_TEXTURE_2D, 1, &target);
        glTextureStorage2D(target, 1, GL_RGBA32F, width, height);
        glCreateFramebuffers(1, &framebuffer);
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, target, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        const float black[4] = {0, 0, 0, 0};
        // Uncovered pixels therefore read back as all zero.
        glClearBufferfv(GL_COLOR, 0, black);
        glCreateVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glCreateProgramPipelines(1, &pipeline);
        glBindProgramPipeline(pipeline);
    }

    void TearDown() override
    {
        // Checked before anything is deleted, so a GL error raised anywhere in the test fails that
        // test.
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        glDeleteProgramPipelines(1, &pipeline);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &target);
        // Releases everything that NewBuffer and NewTexture recorded.
        glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    }

    // Compiles and builds one stage; fails the test with the compiler's or GL's text.
    std::unique_ptr<ShaderProgram> Build(const std::string& source, const char* entry, const char* profile,
                                         const std::vector<StreamOutputElement>* so = nullptr,
                                         unsigned stride = 0)
    {
        // Returns null on a compile error, which Compile has already reported. Otherwise the blob
        // is released once the program is built, and a built program is attached to the pipeline
        // straight away.
        ID3D10Blob* code = Compile(source, entry, profile);
        if (!code)
            return nullptr;
        std::string error;
        std::unique_ptr<ShaderProgram> program =
            so ? BuildShaderProgram(code->GetBufferPointer(), code->GetBufferSize(), *so, stride, &error)
               : BuildShaderProgram(code->GetBufferPointer(), code->GetBufferSize(), &error);
        code->Release();
        EXPECT_NE(nullptr, program) << error;
        if (program)
            Use(*program);
        return program;
    }

    // Returns a blob the caller must release, or null after reporting the error text.
    static ID3D10Blob* Compile(const std::string& source, const char* entry, const char* profile)
    {
        ID3D10Blob* code = nullptr;
        ID3D10Blob* errors = nullptr;
        D3D10CompileShader(source.data(), source.size(), nullptr, nullptr, nullptr, entry, profile, 0, &code,
                           &errors);
        EXPECT_NE(nullptr, code) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors)
            errors->Release();
        return code;
    }

    // The table's order must match ShaderStage's values, because the stage enum indexes it
    // directly.
    void Use(const ShaderProgram& program)
    {
        static const GLbitfield bits[] = {GL_VERTEX_SHADER_BIT, GL_GEOMETRY_SHADER_BIT,
                                          GL_FRAGMENT_SHADER_BIT};
        glUseProgramStages(pipeline, bits[static_cast<int>(program.stage)], program.program);
    }

    // Binds the buffer to the GL binding of the program's constant buffer in HLSL slot `slot`,
    // after checking it holds at least the reflected size. A slot the program lacks records a
    // failure, but the buffer is still returned and later freed.
    GLuint UniformBuffer(const ShaderProgram& program, unsigned slot, const std::vector<unsigned char>& bytes)
    {
        GLuint buffer = NewBuffer(bytes.data(), bytes.size());
        for (const ConstantBufferSlot& b : program.constantBuffers)
            if (b.slot == slot)
            {
                EXPECT_GE(bytes.size(), b.byteSize);
                glBindBufferBase(GL_UNIFORM_BUFFER, b.binding, buffer);
                return buffer;
            }
        ADD_FAILURE() << "no constant buffer in slot " << slot;
        return buffer;
    }

    GLuint NewBuffer(const void* data, std::size_t size)
    {
        GLuint buffer = 0;
        glCreateBuffers(1, &buffer);
        glNamedBufferData(buffer, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
        buffers.push_back(buffer);
        return buffer;
    }

    // A single RGBA32F texel, freed in TearDown.
    GLuint NewTexture(const std::array<float, 4>& colour)
    {
        GLuint texture = 0;
        glCreateTextures(GL_TEXTURE_2D, 1, &texture);
        glTextureStorage2D(texture, 1, GL_RGBA32F, 1, 1);
        glTextureSubImage2D(texture, 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, colour.data());
        textures.push_back(texture);
        return texture;
    }

    // Three vertices with no attributes: the vertex shader places them by SV_VertexID alone.
    void DrawFullScreen() { glDrawArrays(GL_TRIANGLES, 0, 3); }

    std::array<float, 4> Pixel(int x, int y) const
    {
        std::array<float, 4> rgba{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, rgba.data());
        return rgba;
    }

    struct Current
    {
        EGLDisplay display;
        EGLContext context;
        EGLSurface draw, read;
    };
    // Static, because SetUpTestSuite and TearDownTestSuite are static and the context is shared by
    // every test in the suite.
    static inline Current previous{};
    static inline EGLDisplay display = EGL_NO_DISPLAY;
    static inline EGLContext context = EGL_NO_CONTEXT;
    GLuint target = 0, framebuffer = 0, vertexArray = 0, pipeline = 0;
    std::vector<GLuint> buffers, textures;
};

// One triangle over the whole target, from the vertex number alone.
const char* fullScreenVS = R"(
    float4 vsMain(uint id : SV_VertexID) : SV_Position
    {
        float2 p = float2(id == 1 ? 3 : -1, id == 2 ? 3 : -1);
        return float4(p, 0, 1);
    })";

// Compares each component within gtest's four-ULP float tolerance, with no wider margin.
void ExpectPixel(const std::array<float, 4>& expected, const std::array<float, 4>& actual, const char* what)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(expected[c], actual[c]) << what << ", component " << c;
}

struct ValueCase
{
    const char* what;
    const char* declarations;
    const char* result; // a float4 expression of the declared constants
    struct Write
    {
        const char* name;
        std::vector<float> values;
        unsigned stride; // bytes between the values written, 4 for contiguous
    };
    std::vector<Write> writes;
    // The pixel the shader must produce, with the target being RGBA32F.
    std::array<float, 4> expected;
};

// The engine writes constants at the offsets reflection gives; the shader must read them there.
const ValueCase valueCases[] = {
    {"scalars after vectors",
     "cbuffer C { float3 a; float b; float2 c; float d; };",
     "float4(a.z, b, c.y, d)",
     {{"a", {1, 2, 3}, 4}, {"b", {4}, 4}, {"c", {5, 6}, 4}, {"d", {7}, 4}},
     {3, 4, 6, 7}},
    {"a straddling float3",
     "cbuffer C { float a; float3 b; float2 c; float3 d; };",
     "float4(b.x, c.y, d.z, a)",
     {{"a", {1}, 4}, {"b", {2, 3, 4}, 4}, {"c", {5, 6}, 4}, {"d", {7, 8, 9}, 4}},
     {2, 6, 9, 1}},
    {"a column-major matrix in the engine's memory order (element r,c at 4c+r)",
     "cbuffer C { float a; float4x4 m; float b; };",
     "mul(m, float4(1, 0, 0, 0)) * a + mul(m, float4(0, 0, 1, 0)) * b",
     {{"a", {1}, 4}, {"m", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 4}, {"b", {100}, 4}},
     {901, 1002, 1103, 1204}},
    {"scalars in the rest of the last register of an array and of a matrix",
     "cbuffer C { float a[2]; float b; float3x3 n; float t; };",
     "float4(a[1], b, n[2][2] + 100 * n[0][1], t)",
     {{"a", {1, 2}, 16}, {"b", {3}, 4}, {"n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 4}, {"t", {7}, 4}},
     {2, 3, 511, 7}},
    {"an array of structs",
     "struct S { float3 p; float q; }; cbuffer C { float e0; S arr[2]; float e2; };",
     "float4(arr[1].p.y, arr[1].q, e2, e0)",
     {{"e0", {1}, 4}, {"arr", {10, 11, 12, 13, 20, 21, 22, 23}, 4}, {"e2", {5}, 4}},
     {21, 23, 5, 1}},
    {"int, uint, bool and int vector and array constants, kept as their bits",
     "cbuffer C { float4 a; int n; uint u; bool b; int2 v; int arr[3]; };",
     "float4(n, u, b ? 1 : 0, v.y + arr[2]) + a",
     {{"a", {0, 0, 0, 0}, 4},
      {"n", {std::bit_cast<float>(-3)}, 4},
      {"u", {std::bit_cast<float>(7u)}, 4},
      {"b", {std::bit_cast<float>(1u)}, 4},
      {"v", {std::bit_cast<float>(5), std::bit_cast<float>(9)}, 4},
      {"arr", {std::bit_cast<float>(1), std::bit_cast<float>(2), std::bit_cast<float>(11)}, 16}},
     {-3, 7, 1, 20}},
    {"an array of 1024 floats",
     "cbuffer C { float Random[1024]; float Time; };",
     "float4(Random[0], Random[511], Random[1023], Time)",
     {{"Random", std::vector<float>(1024, 0.0f), 16}, {"Time", {42}, 4}},
     {0, 255.5f, 511.5f, 42}},
};

// Reflects the code, fills a buffer of the reported size with 0xcd, so any byte read before it is
// written shows up as a wrong value, then writes each value at StartOffset + i × stride. For the
// float4x4, values 1..16 sit with column c at 4c: column 0 is 1, 2, 3, 4 times a = 1, and column 2
// is 9..12 times b = 100, which gives 901, 1002, 1103, 1204.
std::vector<unsigned char> FillAtReflectedOffsets(ID3D10Blob* code, const ValueCase& c)
{
    ID3D10ShaderReflection* reflection = nullptr;
    EXPECT_EQ(S_OK, D3D10ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection));
    ID3D10ShaderReflectionConstantBuffer* buffer = reflection->GetConstantBufferByIndex(0);
    D3D10_SHADER_BUFFER_DESC desc{};
    EXPECT_EQ(S_OK, buffer->GetDesc(&desc));
    std::vector<unsigned char> bytes(desc.Size, 0xcd);
    for (const ValueCase::Write& w : c.writes)
    {
        D3D10_SHADER_VARIABLE_DESC v{};
        EXPECT_EQ(S_OK, buffer->GetVariableByName(w.name)->GetDesc(&v)) << w.name;
        std::vector<float> values = w.values;
        // Random's values are set to 0.5 × i instead of the table's zeros, so element 511 reads
        // 255.5 and element 1023 reads 511.5, at 16 bytes apart.
        if (std::strcmp(w.name, "Random") == 0)
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = 0.5f * static_cast<float>(i);
        for (std::size_t i = 0; i < values.size(); ++i)
            std::memcpy(bytes.data() + v.StartOffset + i * w.stride, &values[i], 4);
    }
    reflection->Release();
    return bytes;
}

// One vertex stage serves every case, and each case swaps in a new pixel stage. The bottom-right
// pixel is inside the full-screen triangle.
TEST_F(ShaderProgramTest, ConstantsWrittenAtReflectedOffsetsReachTheShader)
{
    auto vs = Build(fullScreenVS, "vsMain", "vs_4_0");
    for (const ValueCase& c : valueCases)
    {
        SCOPED_TRACE(c.what);
        std::string source =
            std::string(c.declarations) + "\nfloat4 psMain() : SV_Target { return " + c.result + "; }";
        ID3D10Blob* code = Compile(source, "psMain", "ps_4_0");
        ASSERT_NE(nullptr, code);
        std::vector<unsigned char> bytes = FillAtReflectedOffsets(code, c);
        std::string error;
        auto ps = BuildShaderProgram(code->GetBufferPointer(), code->GetBufferSize(), &error);
        code->Release();
        ASSERT_NE(nullptr, ps) << error;
        Use(*ps);
        ASSERT_EQ(1u, ps->constantBuffers.size());
        // The binding must be exactly the one computed for pixel slot 0.
        EXPECT_EQ(ConstantBufferBinding(ShaderStage::Pixel, 0), ps->constantBuffers[0].binding);
        UniformBuffer(*ps, 0, bytes);
        DrawFullScreen();
        ExpectPixel(c.expected, Pixel(width - 1, height - 1), c.what);
    }
}

TEST_F(ShaderProgramTest, EachStageHasItsOwnConstantBufferBindings)
{
    // The same slot b0 in the vertex and the pixel stage are different buffers.
    auto vs = Build(R"(
        cbuffer VSConstants { float4 offset; };
        struct VSOut { float4 pos : SV_Position; float4 value : TEXCOORD0; };
        VSOut vsMain(uint id : SV_VertexID)
        {
            VSOut o;
            o.pos = float4(id == 1 ? 3 : -1, id == 2 ? 3 : -1, 0, 1);
            o.value = offset;
            return o;
        })",
                    "vsMain", "vs_4_0");
    auto ps = Build(R"(
        cbuffer PSConstants { float4 scale; };
        float4 psMain(float4 pos : SV_Position, float4 value : TEXCOORD0) : SV_Target { return value * scale; })",
                    "psMain", "ps_4_0");
    ASSERT_TRUE(vs && ps);
    // Both buffers sit in slot 0 of their own stage; the expected product is (1, 2, 3, 4) × (10,
    // 100, 1000, 0.5) = (10, 200, 3000, 2).
    const float offset[4] = {1, 2, 3, 4}, scale[4] = {10, 100, 1000, 0.5f};
    UniformBuffer(*vs, 0,
                  std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(offset),
                                             reinterpret_cast<const unsigned char*>(offset) + 16));
    UniformBuffer(*ps, 0,
                  std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(scale),
                                             reinterpret_cast<const unsigned char*>(scale) + 16));
    DrawFullScreen();
    ExpectPixel({10, 200, 3000, 2}, Pixel(0, 0), "vertex offset times pixel scale");
}

TEST_F(ShaderProgramTest, StagesLinkBySemanticWhateverTheDeclarationOrder)
{
    // The pixel shader declares its inputs in another order, in another letter case, and leaves
    // one out: Direct3D matches them by semantic, and so must we.
    auto vs = Build(R"(
        struct VSOut
        {
            float4 pos : SV_Position;
            float4 first : TEXCOORD3;
            float2 unused : FOG;
            float4 second : Color1;
            nointerpolation uint id : BLENDINDICES;
        };
        VSOut vsMain(uint id : SV_VertexID)
        {
            VSOut o;
            o.pos = float4(id == 1 ? 3 : -1, id == 2 ? 3 : -1, 0, 1);
            o.first = float4(1, 2, 3, 4);
            o.unused = float2(-1, -1);
            o.second = float4(10, 20, 30, 40);
            o.id = 7;
            return o;
        })",
                    "vsMain", "vs_4_0");
    auto ps = Build(R"(
        struct PSIn
        {
            nointerpolation uint id : BlendIndices;
            float4 second : COLOR1;
            float4 pos : SV_Position;
            float4 first : TexCoord3;
        };
        float4 psMain(PSIn i) : SV_Target { return i.first + i.second * i.id; })",
                    "psMain", "ps_4_0");
    ASSERT_TRUE(vs && ps);
    DrawFullScreen();
    // (1, 2, 3, 4) + (10, 20, 30, 40) × 7 = (71, 142, 213, 284). The FOG output is never read.
    ExpectPixel({71, 142, 213, 284}, Pixel(2, 1), "first + second * id");
}

TEST_F(ShaderProgramTest, VertexGeometryAndPixelStagesLinkBySemantic)
{
    auto vs = Build(R"(
        struct VSOut { float4 centre : POSITION; float4 colour : COLOR; };
        VSOut vsMain(uint id : SV_VertexID)
        {
            VSOut o;
            o.centre = float4(0, 0, 0, 1);
            o.colour = float4(0.25, 0.5, 0.75, 1);
            return o;
        })",
                    "vsMain", "vs_4_0");
    // The geometry shader turns the point into a triangle over the target and adds a varying.
    auto gs = Build(R"(
        struct GSIn { float4 colour : COLOR; float4 centre : POSITION; };
        struct GSOut { float4 pos : SV_Position; float4 extra : TEXCOORD5; float4 colour : COLOR; };
        [maxvertexcount(3)]
        void gsMain(point GSIn input[1], inout TriangleStream<GSOut> stream)
        {
            for (int i = 0; i < 3; ++i)
            {
                GSOut o;
                o.pos = input[0].centre + float4(i == 1 ? 3 : -1, i == 2 ? 3 : -1, 0, 0);
                o.extra = float4(1, 1, 1, 0);
                o.colour = input[0].colour;
                stream.Append(o);
            }
        })",
                    "gsMain", "gs_4_0");
    auto ps = Build(R"(
        float4 psMain(float4 colour : COLOR, float4 extra : TEXCOORD5) : SV_Target { return colour + extra; })",
                    "psMain", "ps_4_0");
    ASSERT_TRUE(vs && gs && ps);
    // The geometry shader takes points, so a single point is drawn.
    glDrawArrays(GL_POINTS, 0, 1);
    // (0.25, 0.5, 0.75, 1) + (1, 1, 1, 0).
    ExpectPixel({1.25f, 1.5f, 1.75f, 1}, Pixel(width / 2, height / 2), "colour through the geometry stage");
}

TEST_F(ShaderProgramTest, PixelPositionIsThePixelCentreCountedFromTheTop)
{
    // The vertices are (-1, 1), (3, 1) and (-1, 0), so the triangle spans y from 0 to 1 only.
    auto vs = Build(R"(
        float4 vsMain(uint id : SV_VertexID) : SV_Position
        {
            // Covers only the top half of the target: Direct3D's y = +1 is the top.
            return float4(id == 1 ? 3 : -1, id == 2 ? 0 : 1, 0, 1);
        })",
                    "vsMain", "vs_4_0");
    auto ps = Build("float4 psMain(float4 p : SV_Position) : SV_Target { return float4(p.xy, p.z, 1); }",
                    "psMain", "ps_4_0");
    ASSERT_TRUE(vs && ps);
    DrawFullScreen();
    // Row 0 of the target is the top row: the first row a Direct3D texture holds.
    ExpectPixel({3.5f, 0.5f, 0, 1}, Pixel(3, 0), "top row");
    // Row 3 lies below y = 0 and keeps SetUp's zero clear.
    ExpectPixel({0, 0, 0, 0}, Pixel(3, height - 1), "bottom row is not covered");
}

TEST_F(ShaderProgramTest, TexturesAndSamplersMeetOnTheReportedUnits)
{
    auto vs = Build(fullScreenVS, "vsMain", "vs_4_0");
    auto ps = Build(R"(
        Texture2D Lookup : register(t0);
        Texture2D Picture : register(t2);
        SamplerState Nearest : register(s1);
        SamplerState Other : register(s3);
        float4 psMain(float4 p : SV_Position) : SV_Target
        {
            return Lookup.Load(int3(0, 0, 0)) + Picture.Sample(Nearest, float2(0.5, 0.5))
                 + 100 * Picture.Sample(Other, float2(0.5, 0.5));
        })",
                    "psMain", "ps_4_0");
    ASSERT_TRUE(vs && ps);

    GLuint lookup = NewTexture({1, 0, 0, 0}), picture = NewTexture({0, 2, 0, 0});
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    // Only the min filter is set; the same sampler object is bound for both s1 and s3.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Each pair is its own unit; Load needs no sampler (slot -1).
    std::vector<std::array<int, 2>> pairs;
    // Each texture and sampler pair used together gets its own unit. The check requires every unit
    // to be at least 2 × SlotsPerStage, and Load appears with sampler slot -1, so unit 0's sampler
    // is left unbound.
    for (const CombinedSampler& s : ps->samplers)
    {
        pairs.push_back({static_cast<int>(s.textureSlot), s.samplerSlot});
        EXPECT_EQ(static_cast<unsigned>(GL_TEXTURE_2D), s.glTarget);
        EXPECT_GE(s.unit, 2 * SlotsPerStage);
        glBindTextureUnit(s.unit, s.textureSlot == 0 ? lookup : picture);
        glBindSampler(s.unit, s.samplerSlot < 0 ? 0 : sampler);
    }
    std::sort(pairs.begin(), pairs.end());
    // Sorted so the check does not depend on the order the program lists the pairs in.
    EXPECT_EQ((std::vector<std::array<int, 2>>{{0, -1}, {2, 1}, {2, 3}}), pairs);
    DrawFullScreen();
    // Lookup (1, 0, 0, 0) + Picture (0, 2, 0, 0) + 100 × Picture gives 1, 202, 0, 0.
    ExpectPixel({1, 202, 0, 0}, Pixel(1, 1), "lookup + picture + 100 * picture");
    // Sampler bindings are cleared before the sampler is deleted, and the textures are freed in
    // TearDown.
    for (const CombinedSampler& s : ps->samplers)
        glBindSampler(s.unit, 0);
    glDeleteSamplers(1, &sampler);
}

TEST_F(ShaderProgramTest, FailuresComeBackAsText)
{
    // More vertex inputs than GL has attributes: HLSL accepts it, GL refuses it.
    std::string inputs, sum;
    for (int i = 0; i < 20; ++i)
    {
        // Twenty float4 inputs, ATTR0 to ATTR19, all added into the result so that none is left
        // out.
        inputs += "float4 v" + std::to_string(i) + " : ATTR" + std::to_string(i) + ", ";
        sum += " + v" + std::to_string(i);
    }
    std::string source =
        "float4 vsMain(" + inputs + "uint id : SV_VertexID) : SV_Position { return 0" + sum + "; }";
    ID3D10Blob* code = Compile(source, "vsMain", "vs_4_0");
    ASSERT_NE(nullptr, code);
    std::string error;
    EXPECT_EQ(nullptr, BuildShaderProgram(code->GetBufferPointer(), code->GetBufferSize(), &error));
    code->Release();
    // The error has to carry both GL's complaint and the GLSL that was generated.
    EXPECT_NE(std::string::npos, error.find("GLSL")) << error;
    EXPECT_NE(std::string::npos, error.find("#version 450")) << "the generated source comes along: " << error;

    // A constant buffer past b15 would take the next stage's binding.
    code = Compile("cbuffer Far : register(b16) { float4 c; }; float4 psMain() : SV_Target { return c; }",
                   "psMain", "ps_4_0");
    ASSERT_NE(nullptr, code);
    EXPECT_EQ(nullptr, BuildShaderProgram(code->GetBufferPointer(), code->GetBufferSize(), &error));
    code->Release();
    // The message names the register that was refused.
    EXPECT_NE(std::string::npos, error.find("b16")) << error;
}

// The vertex shader makes particle i at (i, 2i, 3i) with age 10i. The geometry shader moves it by
// its velocity (1, 0, -1) and adds 0.5 to its age.
const char* particleShader = R"(
    struct Particle { float3 pos : POSITION; float3 velocity : VELOCITY; float age : AGE; };
    Particle vsMain(uint id : SV_VertexID)
    {
        Particle p;
        p.pos = float3(id, 2 * id, 3 * id);
        p.velocity = float3(1, 0, -1);
        p.age = 10 * id;
        return p;
    }
    [maxvertexcount(1)]
    void gsMain(point Particle input[1], inout PointStream<Particle> stream)
    {
        Particle p = input[0];
        p.pos += p.velocity;
        p.age += 0.5;
        stream.Append(p);
    })";

TEST_F(ShaderProgramTest, StreamOutputCapturesOutputsBySemantic)
{
    auto vs = Build(particleShader, "vsMain", "vs_4_0");
    // The declaration order, not the shader's, decides the record; a gap skips a component.
    const std::vector<StreamOutputElement> declaration = {
        {"AGE", 0, 0, 1, 0}, {"", 0, 0, 1, 0}, {"POSITION", 0, 0, 3, 0}, {"VELOCITY", 0, 0, 3, 0}};
    // The record is AGE (1 float), a 1-float gap, POSITION (3) and VELOCITY (3): 8 floats, or 32
    // bytes, in a 40-byte stride, so the last 2 floats of each record are never written.
    auto gs = Build(particleShader, "gsMain", "gs_4_0", &declaration, 40);
    ASSERT_TRUE(vs && gs);
    EXPECT_TRUE(gs->capturesStreamOutput);

    // Filled with -7, so skipped floats can be told apart from written ones.
    std::vector<float> initial(30, -7.0f);
    GLuint buffer = NewBuffer(initial.data(), initial.size() * 4);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffer);
    // Only the captured vertices matter, so rasterizing is turned off for the draw.
    glEnable(GL_RASTERIZER_DISCARD);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, 3);
    glEndTransformFeedback();
    glDisable(GL_RASTERIZER_DISCARD);
    std::vector<float> captured(30);
    // Three 40-byte records, 120 bytes in all.
    glGetNamedBufferSubData(buffer, 0, 120, captured.data());
    for (int i = 0; i < 3; ++i)
    {
        float f = static_cast<float>(i);
        // For particle 1: age 10.5, the gap still at -7, position (2, 2, 2), velocity (1, 0, -1),
        // then the two untouched floats.
        const float expected[10] = {10 * f + 0.5f, -7, f + 1, 2 * f, 3 * f - 1, 1, 0, -1, -7, -7};
        for (int k = 0; k < 10; ++k)
            EXPECT_FLOAT_EQ(expected[k], captured[i * 10 + k]) << "particle " << i << " float " << k;
    }
}

TEST_F(ShaderProgramTest, StreamOutputThatGLCannotCaptureIsRefusedWithAReason)
{
    ID3D10Blob* code = Compile(particleShader, "gsMain", "gs_4_0");
    ASSERT_NE(nullptr, code);
    struct Case
    {
        const char* what;
        std::vector<StreamOutputElement> declaration;
        unsigned stride;
        const char* reason;
    };
    // One reason per refusal: COLOR0 is not among the shader's outputs, POSITION is requested only
    // in part, and the stride of 12 is shorter than the 16-byte POSITION + AGE record.
    const Case cases[] = {
        {"an output the shader lacks", {{"COLOR", 0, 0, 4, 0}}, 0, "COLOR0"},
        {"part of an output", {{"POSITION", 0, 1, 2, 0}}, 0, "whole output"},
        {"a stride shorter than the record", {{"POSITION", 0, 0, 3, 0}, {"AGE", 0, 0, 1, 0}}, 12, "stride"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        auto program = BuildShaderProgram(code->GetBufferPointer(), code->GetBufferSize(), c.declaration,
                                          c.stride, &error);
        EXPECT_EQ(nullptr, program) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.what << ": " << error;
    }
    // The one blob served every case, so it is released after the loop.
    code->Release();
}

} // namespace
