// A device that passes every call on to the real one and notes the calls the engine's promises
// are about: buffer uploads, per-stage bindings, geometry shaders, input layouts. Installed in
// place of the test device's ID3D10Device for the life of a RecordingScope; engine objects made
// inside the scope draw through it.
#pragma once

#include "DX10Wrapper/GraphicsDevice.h"
#include "d3d10/d3d10.h"

#include <vector>

namespace EngineTest
{

// One binding call: stage is 0 for vertex, 1 for geometry and 2 for pixel, as the overrides below
// set it; start and count are the slot range passed. The defaulted == lets tests compare whole
// vectors against expected calls.
struct StageCall
{
    int stage;
    UINT start;
    UINT count;
    bool operator==(const StageCall&) const = default;
};

// Derives from ID3D10Device and forwards every override to `inner`; only the calls the tests check
// are counted on the way.
class RecordingDevice : public ID3D10Device
{
public:
    // Holds the real device without taking a reference; RecordingScope saves and restores that
    // pointer.
    explicit RecordingDevice(ID3D10Device* inner) : inner(inner) {}

    bool forwardDraws = true; // false: bindings reach the device, draws do not (to time the engine alone)
    // Counts UpdateSubresource calls only. Data handed over when a resource is created through
    // CreateBuffer or CreateTexture2D is not counted.
    int uploads = 0;
    // Incremented before forwarding, so a call the real device refuses still counts.
    int inputLayoutsCreated = 0;
    std::vector<StageCall> constantBufferCalls;
    std::vector<StageCall> resourceCalls; // with a non-null view
    std::vector<StageCall> nullResourceCalls;
    // Every GSSetShader argument in call order, null included, so a test can see when the stage
    // was cleared.
    std::vector<ID3D10GeometryShader*> geometryShaders;

    // Clears the records but leaves forwardDraws alone, so a test can drop the calls made during
    // set-up and check only what follows.
    void Forget()
    {
        uploads = inputLayoutsCreated = 0;
        constantBufferCalls.clear();
        resourceCalls.clear();
        nullResourceCalls.clear();
        geometryShaders.clear();
    }

    // Reference counting does nothing and always returns 1: the recorder is a member of
    // RecordingScope, so a Release from the engine must never free it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    void IASetInputLayout(ID3D10InputLayout* l) override { inner->IASetInputLayout(l); }
    void IASetVertexBuffers(UINT s, UINT n, ID3D10Buffer* const* b, const UINT* st, const UINT* o) override
    {
        inner->IASetVertexBuffers(s, n, b, st, o);
    }
    void IASetIndexBuffer(ID3D10Buffer* b, DXGI_FORMAT f, UINT o) override
    {
        inner->IASetIndexBuffer(b, f, o);
    }
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY t) override { inner->IASetPrimitiveTopology(t); }
    void VSSetShader(ID3D10VertexShader* s) override { inner->VSSetShader(s); }
    // Recorded before forwarding, so the call is noted whatever the device then does with it.
    void GSSetShader(ID3D10GeometryShader* s) override
    {
        geometryShaders.push_back(s);
        inner->GSSetShader(s);
    }
    void PSSetShader(ID3D10PixelShader* s) override { inner->PSSetShader(s); }
    void VSSetConstantBuffers(UINT s, UINT n, ID3D10Buffer* const* b) override
    {
        // Stage 0 is the vertex shader; the geometry and pixel versions below use 1 and 2.
        constantBufferCalls.push_back({0, s, n});
        inner->VSSetConstantBuffers(s, n, b);
    }
    void GSSetConstantBuffers(UINT s, UINT n, ID3D10Buffer* const* b) override
    {
        constantBufferCalls.push_back({1, s, n});
        inner->GSSetConstantBuffers(s, n, b);
    }
    void PSSetConstantBuffers(UINT s, UINT n, ID3D10Buffer* const* b) override
    {
        constantBufferCalls.push_back({2, s, n});
        inner->PSSetConstantBuffers(s, n, b);
    }
    void VSSetShaderResources(UINT s, UINT n, ID3D10ShaderResourceView* const* v) override
    {
        // NoteResources sorts the call into resourceCalls or nullResourceCalls; the binding is
        // forwarded either way.
        NoteResources(0, s, n, v);
        inner->VSSetShaderResources(s, n, v);
    }
    void GSSetShaderResources(UINT s, UINT n, ID3D10ShaderResourceView* const* v) override
    {
        NoteResources(1, s, n, v);
        inner->GSSetShaderResources(s, n, v);
    }
    void PSSetShaderResources(UINT s, UINT n, ID3D10ShaderResourceView* const* v) override
    {
        NoteResources(2, s, n, v);
        inner->PSSetShaderResources(s, n, v);
    }
    void VSSetSamplers(UINT s, UINT n, ID3D10SamplerState* const* x) override
    {
        inner->VSSetSamplers(s, n, x);
    }
    void GSSetSamplers(UINT s, UINT n, ID3D10SamplerState* const* x) override
    {
        inner->GSSetSamplers(s, n, x);
    }
    void PSSetSamplers(UINT s, UINT n, ID3D10SamplerState* const* x) override
    {
        inner->PSSetSamplers(s, n, x);
    }
    void SOSetTargets(UINT n, ID3D10Buffer* const* t, const UINT* o) override
    {
        inner->SOSetTargets(n, t, o);
    }
    void RSSetState(ID3D10RasterizerState* s) override { inner->RSSetState(s); }
    void RSSetViewports(UINT n, const D3D10_VIEWPORT* v) override { inner->RSSetViewports(n, v); }
    void OMSetRenderTargets(UINT n, ID3D10RenderTargetView* const* t, ID3D10DepthStencilView* d) override
    {
        inner->OMSetRenderTargets(n, t, d);
    }
    void OMSetBlendState(ID3D10BlendState* s, const FLOAT f[4], UINT m) override
    {
        inner->OMSetBlendState(s, f, m);
    }
    void OMSetDepthStencilState(ID3D10DepthStencilState* s, UINT r) override
    {
        inner->OMSetDepthStencilState(s, r);
    }
    void Draw(UINT c, UINT s) override
    {
        // When forwardDraws is false, states and buffers are still bound, so only the draw work
        // itself is left out.
        if (forwardDraws)
            inner->Draw(c, s);
    }
    void DrawIndexed(UINT c, UINT s, INT b) override
    {
        if (forwardDraws)
            inner->DrawIndexed(c, s, b);
    }
    void DrawInstanced(UINT c, UINT i, UINT s, UINT si) override
    {
        if (forwardDraws)
            inner->DrawInstanced(c, i, s, si);
    }
    void DrawIndexedInstanced(UINT c, UINT i, UINT s, INT b, UINT si) override
    {
        if (forwardDraws)
            inner->DrawIndexedInstanced(c, i, s, b, si);
    }
    void ClearRenderTargetView(ID3D10RenderTargetView* v, const FLOAT c[4]) override
    {
        inner->ClearRenderTargetView(v, c);
    }
    void ClearDepthStencilView(ID3D10DepthStencilView* v, UINT f, FLOAT d, UINT8 s) override
    {
        inner->ClearDepthStencilView(v, f, d, s);
    }
    void UpdateSubresource(ID3D10Resource* d, UINT s, const D3D10_BOX* b, const void* p, UINT rp,
                           UINT dp) override
    {
        // Counts one per call, whatever the subresource or box: two updates of the same buffer
        // count 2.
        ++uploads;
        inner->UpdateSubresource(d, s, b, p, rp, dp);
    }
    void CopyResource(ID3D10Resource* d, ID3D10Resource* s) override { inner->CopyResource(d, s); }
    void GenerateMips(ID3D10ShaderResourceView* v) override { inner->GenerateMips(v); }
    void Flush() override { inner->Flush(); }
    void ClearState() override { inner->ClearState(); }
    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* d, const D3D10_SUBRESOURCE_DATA* i,
                         ID3D10Buffer** b) override
    {
        return inner->CreateBuffer(d, i, b);
    }
    HRESULT CreateTexture1D(const D3D10_TEXTURE1D_DESC* d, const D3D10_SUBRESOURCE_DATA* i,
                            ID3D10Texture1D** t) override
    {
        return inner->CreateTexture1D(d, i, t);
    }
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* d, const D3D10_SUBRESOURCE_DATA* i,
                            ID3D10Texture2D** t) override
    {
        return inner->CreateTexture2D(d, i, t);
    }
    HRESULT CreateTexture3D(const D3D10_TEXTURE3D_DESC* d, const D3D10_SUBRESOURCE_DATA* i,
                            ID3D10Texture3D** t) override
    {
        return inner->CreateTexture3D(d, i, t);
    }
    HRESULT CreateShaderResourceView(ID3D10Resource* r, const D3D10_SHADER_RESOURCE_VIEW_DESC* d,
                                     ID3D10ShaderResourceView** v) override
    {
        return inner->CreateShaderResourceView(r, d, v);
    }
    HRESULT CreateRenderTargetView(ID3D10Resource* r, const D3D10_RENDER_TARGET_VIEW_DESC* d,
                                   ID3D10RenderTargetView** v) override
    {
        return inner->CreateRenderTargetView(r, d, v);
    }
    HRESULT CreateDepthStencilView(ID3D10Resource* r, const D3D10_DEPTH_STENCIL_VIEW_DESC* d,
                                   ID3D10DepthStencilView** v) override
    {
        return inner->CreateDepthStencilView(r, d, v);
    }
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* e, UINT n, const void* c, SIZE_T s,
                              ID3D10InputLayout** l) override
    {
        ++inputLayoutsCreated;
        return inner->CreateInputLayout(e, n, c, s, l);
    }
    HRESULT CreateVertexShader(const void* c, SIZE_T s, ID3D10VertexShader** v) override
    {
        return inner->CreateVertexShader(c, s, v);
    }
    HRESULT CreateGeometryShader(const void* c, SIZE_T s, ID3D10GeometryShader** g) override
    {
        return inner->CreateGeometryShader(c, s, g);
    }
    HRESULT CreateGeometryShaderWithStreamOutput(const void* c, SIZE_T s, const D3D10_SO_DECLARATION_ENTRY* d,
                                                 UINT n, UINT st, ID3D10GeometryShader** g) override
    {
        return inner->CreateGeometryShaderWithStreamOutput(c, s, d, n, st, g);
    }
    HRESULT CreatePixelShader(const void* c, SIZE_T s, ID3D10PixelShader** p) override
    {
        return inner->CreatePixelShader(c, s, p);
    }
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* d, ID3D10BlendState** s) override
    {
        return inner->CreateBlendState(d, s);
    }
    HRESULT CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* d, ID3D10DepthStencilState** s) override
    {
        return inner->CreateDepthStencilState(d, s);
    }
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* d, ID3D10RasterizerState** s) override
    {
        return inner->CreateRasterizerState(d, s);
    }
    HRESULT CreateSamplerState(const D3D10_SAMPLER_DESC* d, ID3D10SamplerState** s) override
    {
        return inner->CreateSamplerState(d, s);
    }

private:
    // Looks only at the first view: a call with count 0, or whose first view is null, goes to
    // nullResourceCalls. Short-circuiting means views is not read when count is 0, so a null array
    // is allowed then.
    void NoteResources(int stage, UINT start, UINT count, ID3D10ShaderResourceView* const* views)
    {
        (count && views[0] ? resourceCalls : nullResourceCalls).push_back({stage, start, count});
    }

    // The real device the recorder wraps; it is never released from here.
    ID3D10Device* inner;
};

// Puts a RecordingDevice in the graphics device's place; engine objects must be made inside the
// scope and destroyed before it ends.
class RecordingScope
{
public:
    // `saved` must stay declared before `recorder`, since members are initialised in declaration
    // order; swapped, the recorder would be built from an uninitialised pointer.
    explicit RecordingScope(DX10Wrapper::GraphicsDevice* graphics)
        : graphics(graphics), saved(graphics->device), recorder(saved)
    {
        // Objects that fetch graphics->device after this point draw through the recorder.
        graphics->device = &recorder;
    }
    // Restores the real device. The recorder dies with the scope, so any engine object still
    // holding it afterwards would point at freed memory.
    ~RecordingScope() { graphics->device = saved; }
    // Gives tests the recorder's counters and the forwardDraws switch.
    RecordingDevice* operator->() { return &recorder; }

private:
    DX10Wrapper::GraphicsDevice* graphics;
    ID3D10Device* saved;
    RecordingDevice recorder;
};

} // namespace EngineTest
