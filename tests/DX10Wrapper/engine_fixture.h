// What the engine's tests share: one offscreen device per test process, small archives written
// on the spot (with pictures and Psg models made in code), render targets read back pixel by pixel.
#pragma once

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "System/RenderTarget2D.h"

#include <Vesk/Exception.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace EngineTest
{

using Bytes = std::vector<unsigned char>;

struct ArchiveEntry
{
    std::string name;
    Bytes bytes;
};

Bytes Text(const std::string& text);

// A PNG of width x height pixels; colorType is libpng's (0 grey, 2 RGB, 4 grey-alpha, 6 RGBA)
// and pixels hold its channels row by row, top row first.
Bytes Png(int width, int height, int colorType, const Bytes& pixels);

void WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries);

// The process's one device, on a 64 x 64 offscreen window; also g_device.
DX10Wrapper::GraphicsDevice* Device();
ID3D10Device* D3D();

// Runs the test inside a fresh directory holding "deepwell.ffs" with the given entries, with a
// proxy over it in g_proxy and g_includeProxy. Without entries, no archive is written.
class ArchiveScope
{
public:
    explicit ArchiveScope(const std::vector<ArchiveEntry>& entries, bool writeArchive = true);
    ~ArchiveScope();
    DX10Wrapper::Proxy* proxy = nullptr;

private:
    std::string previousDirectory;
    std::string directory;
};

struct Rgba
{
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);
bool Near(const Rgba& a, const Rgba& b, int tolerance = 2);

// Level 0 of an R8G8B8A8 texture, row 0 first.
Bytes ReadTexture(ID3D10Texture2D* texture);

// A small R8G8B8A8 target, bound with its viewport while it lives.
class TestTarget
{
public:
    explicit TestTarget(int width = 16, int height = 16, bool depth = false);
    void Clear(float r, float g, float b, float a);
    Bytes Read();
    Rgba At(int x, int y);
    RenderTarget2D target;
};

// The message of the Vesk::Exception that f throws, or "" when it throws none.
std::string ThrownMessage(const std::function<void()>& f);
Vesk::Exception Thrown(const std::function<void()>& f);

// A Psg mesh record: one stream per entry of `streams`, elements (code, stream, offset) named by
// `names`; no indices when `indices` is empty.
struct PsgMeshSpec
{
    int primitiveType = 3;
    int vertexCount = 0;
    std::vector<std::string> names;
    std::vector<std::array<int, 3>> elements;
    std::vector<std::pair<int, Bytes>> streams; // stride, bytes
    int indexStride = 2;
    Bytes indices;
    int indexCount = 0;
};

struct PsgNodeSpec
{
    int transformIndex = 0;
    int meshIndex = 0;
};

// A Psg scene file of the given transforms (16 floats each), meshes and nodes.
Bytes PsgFile(const std::vector<std::array<float, 16>>& transforms, const std::vector<PsgMeshSpec>& meshes,
              const std::vector<PsgNodeSpec>& nodes);

template <class T> Bytes BytesOf(const std::vector<T>& values)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(values.data());
    return Bytes(p, p + values.size() * sizeof(T));
}

std::array<float, 16> Identity();

} // namespace EngineTest
