/*
 * Builds what the engine's tests share: PNG, zip and Psg files made in memory from plain bytes,
 * one offscreen device made on first use and kept for the whole process, and render targets read
 * back through a staging copy. ArchiveScope calls Device() before anything else, then moves the
 * working directory into a fresh temporary one, writes the archive there and publishes its Proxy
 * through g_proxy and g_includeProxy. Its destructor undoes those steps in reverse. PsgFile drives
 * PsgWriter, which appends each tag, int and float block to one byte vector in the order a Psg
 * reader walks it.
 */
#include "engine_fixture.h"

#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <png.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace EngineTest
{

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

namespace
{

// libpng write callback: png_set_write_fn registers the Bytes pointer as the io pointer, and each
// chunk of encoded output is appended to it, so the whole PNG builds up in memory without a file.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Channels per pixel at 8 bits each; any colour type not listed, including RGBA (6), counts as
// four.
int ChannelsOf(int colorType)
{
    switch (colorType)
    {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

} // namespace

// pixels must hold height rows of width * channels bytes: a 2 x 2 RGBA picture needs 2 * 2 * 4 =
// 16 bytes.
Bytes Png(int width, int height, int colorType, const Bytes& pixels)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are tightly packed: for width 2 and type 6 rowSize is 8, so row 1 starts at byte 8.
    const int rowSize = width * ChannelsOf(colorType);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + y * rowSize));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries)
{
    // APPEND_STATUS_CREATE starts a new archive at path. Each entry is deflated at the default
    // level with a zeroed zip_fileinfo, so its time fields are all zero.
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const ArchiveEntry& entry : entries)
    {
        zip_fileinfo info{};
        zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

DX10Wrapper::GraphicsDevice* Device()
{
    // The lambda runs once, on the first call, under C++ static initialisation rules. The window
    // and device are never deleted. UseOffscreenVideo is called before the window is made.
    static DX10Wrapper::GraphicsDevice* device = []
    {
        os::UseOffscreenVideo();
        auto* window = new DX10Wrapper::Window(64, 64, false);
        g_device = new DX10Wrapper::GraphicsDevice(window, false, 60);
        return g_device;
    }();
    return device;
}

ID3D10Device* D3D()
{
    return Device()->GetDevice();
}

ArchiveScope::ArchiveScope(const std::vector<ArchiveEntry>& entries, bool writeArchive)
{
    // Makes sure the device exists even when no archive is written and no proxy is made.
    Device();
    previousDirectory = std::filesystem::current_path().string();
    // mkdtemp fills in the X's of this buffer in place and returns it, so directory takes a copy
    // before the buffer goes out of scope.
    char pattern[] = "/tmp/engine-test-XXXXXX";
    directory = mkdtemp(pattern);
    std::filesystem::current_path(directory);
    if (writeArchive)
    {
        // The path is relative, so the archive lands in the new temporary directory.
        WriteArchive("deepwell.ffs", entries);
        proxy = new DX10Wrapper::Proxy(Device());
    }
    // When writeArchive is false, proxy stays null and both globals are set to null.
    g_proxy = g_includeProxy = proxy;
}

ArchiveScope::~ArchiveScope()
{
    // The proxy is deleted before the directory holding its archive is removed; remove_all also
    // deletes anything the test wrote there.
    delete proxy;
    g_proxy = g_includeProxy = nullptr;
    std::filesystem::current_path(previousDirectory);
    std::filesystem::remove_all(directory);
}

std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

bool Near(const Rgba& a, const Rgba& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

Bytes ReadTexture(ID3D10Texture2D* texture)
{
    D3D10_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc); // the copy needs the whole mip chain; level 0 is read
    desc.Usage = D3D10_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    ID3D10Texture2D* staging = nullptr;
    if (FAILED(D3D()->CreateTexture2D(&desc, nullptr, &staging)))
        throw Vesk::Exception("test: no staging texture");
    D3D()->CopyResource(staging, texture);
    D3D10_MAPPED_TEXTURE2D mapped{};
    staging->Map(0, D3D10_MAP_READ, 0, &mapped);
    // Assumes four bytes per pixel. Rows are copied one at a time because RowPitch may be wider
    // than Width * 4; the result is packed with no padding.
    Bytes pixels(desc.Width * desc.Height * 4);
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(pixels.data() + y * desc.Width * 4,
                    static_cast<unsigned char*>(mapped.pData) + y * mapped.RowPitch, desc.Width * 4);
    staging->Unmap(0);
    staging->Release();
    return pixels;
}

TestTarget::TestTarget(int width, int height, bool depth)
    : target(D3D(), DXGI_FORMAT_R8G8B8A8_UNORM, width, height, true, depth, DXGI_FORMAT_D32_FLOAT)
{
    D3D()->OMSetRenderTargets(1, &target.targetView, target.depthView);
    D3D()->RSSetViewports(1, &target.viewport);
}

void TestTarget::Clear(float r, float g, float b, float a)
{
    const FLOAT colour[4] = {r, g, b, a};
    D3D()->ClearRenderTargetView(target.targetView, colour);
    if (target.depthView)
        D3D()->ClearDepthStencilView(target.depthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
}

Bytes TestTarget::Read()
{
    return ReadTexture(target.texture);
}

Rgba TestTarget::At(int x, int y)
{
    Bytes pixels = Read();
    // Each call reads the whole target back. For (3, 2) on a 16-wide target the offset is (2 * 16
    // + 3) * 4 = 140.
    const unsigned char* p = pixels.data() + (y * target.size[0] + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

Vesk::Exception Thrown(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const Vesk::Exception& e)
    {
        return e;
    }
    // An empty message stands for "nothing thrown", so a thrown exception with an empty message
    // cannot be told apart from no exception.
    return Vesk::Exception("");
}

std::string ThrownMessage(const std::function<void()>& f)
{
    return Thrown(f).message.CStr();
}

namespace
{

struct PsgWriter
{
    Bytes out;
    void Raw(const void* data, size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        out.insert(out.end(), p, p + size);
    }
    // Writes the int's four bytes in the host's byte order.
    void Int(int32_t value) { Raw(&value, 4); }
    void Tag(const char* tag) { Raw(tag, std::strlen(tag)); }

    void Mesh(const PsgMeshSpec& mesh)
    {
        Tag("Mesh");
        Int(mesh.primitiveType);
        Int(mesh.vertexCount);
        Int(mesh.indexCount);
        Int(static_cast<int>(mesh.names.size()));
        for (const std::string& name : mesh.names)
        {
            Int(static_cast<int>(name.size()));
            Tag(name.c_str());
            // Every named element is written with four components and no decoder, whatever its
            // data.
            Int(4); // component count
            Int(0); // no decoder
        }
        Int(static_cast<int>(mesh.elements.size()));
        for (const auto& element : mesh.elements)
            Raw(element.data(), 12);
        Int(static_cast<int>(mesh.streams.size()));
        for (const auto& [stride, bytes] : mesh.streams)
        {
            Int(stride);
            Raw(bytes.data(), bytes.size());
        }
        // The index stride and index bytes follow only when indexCount is nonzero. indices are
        // written as given, so their size has to agree with indexCount and indexStride.
        if (mesh.indexCount)
        {
            Int(mesh.indexStride);
            Raw(mesh.indices.data(), mesh.indices.size());
        }
    }
};

} // namespace

Bytes PsgFile(const std::vector<std::array<float, 16>>& transforms, const std::vector<PsgMeshSpec>& meshes,
              const std::vector<PsgNodeSpec>& nodes)
{
    PsgWriter w;
    // The header is the tag "PSG", then the bytes 0 and 1, then the "Scene" tag.
    w.Tag("PSG");
    w.out.push_back(0);
    w.out.push_back(1);
    w.Tag("Scene");
    w.Int(static_cast<int>(transforms.size()));
    for (const auto& matrix : transforms)
    {
        // Each transform is a zero int followed by its sixteen floats (64 bytes).
        w.Int(0);
        w.Raw(matrix.data(), 64);
    }
    w.Int(static_cast<int>(meshes.size()));
    for (const PsgMeshSpec& mesh : meshes)
        w.Mesh(mesh);
    w.Int(static_cast<int>(nodes.size()));
    for (const PsgNodeSpec& node : nodes)
    {
        w.Int(node.transformIndex);
        w.Int(node.meshIndex);
    }
    return w.out;
}

std::array<float, 16> Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

} // namespace EngineTest
