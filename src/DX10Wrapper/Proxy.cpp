/*
 * Implements the archive gateway. Every Get call goes through Cached, which runs a loader only on
 * a path's first request and stores the result under that path, so the arguments of later calls
 * are ignored. Images are opened with a decoder chosen by extension, and textures are built with
 * or without a mip chain. Scenes are read, checked by CheckModelPositions and built into Scene
 * objects. The destructor frees all four caches: programs and textures by delete, bitmaps and
 * scenes by Release.
 */
#include "DX10Wrapper/Proxy.h"

#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/MipChain.h"
#include "DX10Wrapper/ModelPositions.h"
#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/Scene.h"
#include "DX10Wrapper/Texture2D.h"

#include <Vesk/Exception.h>
#include <Vesk/ImageDecoders.h>
#include <Vesk/PsgScene.h>
#include <Vesk/ZipFileSystem.h>

namespace DX10Wrapper
{

namespace
{

// Looks the path up in a cache, or loads it and caches the result. A load that throws caches
// nothing, and its message names the path.
template <class T, class Load>
T* Cached(Vesk::HashMap<Vesk::String, T*>& cache, const Vesk::String& path, Load load)
{
    T* object = nullptr;
    if (!cache.TryGetValue(path, object))
    {
        // If the load throws, Add is never reached, so the next request for the same path tries
        // the load again.
        object = NamingPath(path, load);
        cache.Add(path, object);
    }
    return object;
}

template <class T> void DeleteAll(Vesk::HashMap<Vesk::String, T*>& cache)
{
    for (int i = cache.Begin(); i >= 0; i = cache.Next(i))
        delete cache.GetValue(i);
}

} // namespace

Proxy::Proxy(GraphicsDevice* device) : device(device), fileSystem(Vesk::ZipFileSystem::Create("deepwell.ffs"))
{
}

Proxy::~Proxy()
{
    DeleteAll(programs);
    DeleteAll(textures);
    for (int i = bitmaps.Begin(); i >= 0; i = bitmaps.Next(i))
        bitmaps.GetValue(i)->Release();
    for (int i = scenes.Begin(); i >= 0; i = scenes.Next(i))
        scenes.GetValue(i)->Release();
}

Vesk::Stream* Proxy::OpenFile(const Vesk::String& path)
{
    return fileSystem->OpenFile(path, Vesk::FileMode::Read);
}

Vesk::String Proxy::ReadTextFile(const Vesk::String& path)
{
    Vesk::Managed<Vesk::Stream> stream(OpenFile(path));
    return Vesk::ReadString(*stream, stream->GetLength());
}

Program* Proxy::GetProgram(const Vesk::String& path, bool geometryShader)
{
    return Cached(programs, path, [&] { return new Program(device, path, geometryShader); });
}

Vesk::ImageReader* Proxy::OpenImage(const Vesk::String& path, bool topDown)
{
    const bool png = path.EndsWith(".png");
    if (!png && !path.EndsWith(".jpg"))
        throw Vesk::Exception("Unknown texture extension (must be .jpg or .png): " + path);
    Vesk::Managed<Vesk::Stream> stream(OpenFile(path)); // the reader takes its own reference
    if (png)
        return Vesk::PngReader::Create(stream.Get(), topDown);
    return Vesk::JpegReader::Create(stream.Get(), topDown);
}

Vesk::Bitmap* Proxy::GetBitmap(const Vesk::String& path)
{
    return Cached(bitmaps, path,
                  [&]
                  {
                      // Bitmaps are read top-down here and textures bottom-up, so a cached bitmap
                      // and a texture of the same picture hold their rows in opposite orders.
                      Vesk::Managed<Vesk::ImageReader> reader(OpenImage(path, true));
                      return reader->ReadBitmap();
                  });
}

Texture2D* Proxy::GetTexture2D(const Vesk::String& path, bool mipMaps, bool premultiplyAlpha)
{
    return Cached(textures, path, [&] { return LoadTexture2D(path, mipMaps, premultiplyAlpha); });
}

Texture2D* Proxy::LoadTexture2D(const Vesk::String& path, bool mipMaps, bool premultiplyAlpha)
{
    Vesk::Managed<Vesk::ImageReader> reader(OpenImage(path, false));
    if (mipMaps)
        return TextureWithMipMaps(*reader, premultiplyAlpha);
    return TextureWithoutMipMaps(*reader);
}

Texture2D* Proxy::TextureWithMipMaps(Vesk::ImageReader& reader, bool premultiplyAlpha)
{
    Vesk::Managed<Vesk::Bitmap> bitmap(reader.ReadBitmap());
    // This bitmap is decoded afresh from the reader, so premultiplying it leaves any bitmap cached
    // by GetBitmap for the same path untouched.
    if (premultiplyAlpha)
        PremultiplyAlpha(*bitmap);
    // The Texture2D is made while chain is still in scope, because its levels point into the
    // chain's bitmaps.
    MipChain chain(bitmap.Get());
    return new Texture2D(device, DXGI_FORMAT_R8G8B8A8_UNORM, chain.levels);
}

// Premultiplication does not apply on this path: the pictures loaded this way are opaque.
Texture2D* Proxy::TextureWithoutMipMaps(Vesk::ImageReader& reader)
{
    Vesk::Array<Vesk::Surface> levels;
    switch (reader.GetFormat())
    {
    case Vesk::PixelFormatRGBA:
    {
        Vesk::Managed<Vesk::Buffer> rows(reader.ReadBuffer());
        // The pitch is width * 4, one byte for each of the four channels, so the buffer's rows are
        // taken as packed with no padding between them.
        levels.Add(Vesk::Surface{reader.GetWidth(), reader.GetHeight(), reader.GetWidth() * 4, rows->data});
        return new Texture2D(device, DXGI_FORMAT_R8G8B8A8_UNORM, levels);
    }
    case Vesk::PixelFormatRGB:
    case Vesk::PixelFormatLuminance:
    {
        // Grey pictures become RGBA like colour ones, so the texture's format matches its bytes.
        Vesk::Managed<Vesk::Bitmap> bitmap(reader.ReadBitmap());
        levels.Add(SurfaceOf(*bitmap));
        return new Texture2D(device, DXGI_FORMAT_R8G8B8A8_UNORM, levels);
    }
    default:
        // When this is reached through GetTexture2D, NamingPath appends the path to this message.
        throw Vesk::Exception("GetTexture2D(): unsupported image format");
    }
}

Vesk::PsgScene* Proxy::ReadScene(const Vesk::String& path)
{
    Vesk::Managed<Vesk::PsgScene> psg(Vesk::ReadPsgFile(*fileSystem, path));
    // If the check throws, psg releases the scene; only after the check passes does Detach hand
    // the one reference to the caller.
    CheckModelPositions(*psg, path);
    return psg.Detach();
}

Scene* Proxy::GetScene(const Vesk::String& path)
{
    return Cached(scenes, path,
                  [&]
                  {
                      Vesk::Managed<Vesk::PsgScene> psg(ReadScene(path));
                      Scene* scene = Scene::Build(device, *psg);
                      for (Scene::Node& node : scene->nodes)
                          node.mesh->layout->source = path;
                      return scene;
                  });
}

} // namespace DX10Wrapper
