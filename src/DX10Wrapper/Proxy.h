// The engine's one gateway to the media in "deepwell.ffs": programs, textures, decoded bitmaps
// and scenes by their archive path, each loaded on its first request and cached by that exact path
// (case-sensitive) for the rest of the run; later requests get the cached object whatever their
// other arguments. Also reads plain and text files.
// Does not evict or reload anything, and does not cache plain files.
#pragma once

#include <Vesk/Exception.h>
#include <Vesk/FileSystem.h>
#include <Vesk/HashMap.h>
#include <Vesk/Managed.h>
#include <Vesk/Map2D.h>
#include <Vesk/String.h>

#include <string_view>

namespace Vesk
{
class ImageReader;
class PsgScene;
}

namespace DX10Wrapper
{

class GraphicsDevice;
class Program;
class Scene;
class Texture2D;

class Proxy
{
public:
    GraphicsDevice* device = nullptr;
    Vesk::HashMap<Vesk::String, Program*> programs;
    Vesk::HashMap<Vesk::String, Texture2D*> textures;
    Vesk::HashMap<Vesk::String, Vesk::Bitmap*> bitmaps;
    Vesk::HashMap<Vesk::String, Scene*> scenes;
    Vesk::Managed<Vesk::FileSystem> fileSystem;

    // Opens "deepwell.ffs" in the working directory; throws "Could not open Zip-archive: deepwell.ffs".
    explicit Proxy(GraphicsDevice* device);
    ~Proxy();
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    // The caller owns the stream's one reference.
    Vesk::Stream* OpenFile(const Vesk::String& path);
    // The entry's bytes as they are.
    Vesk::String ReadTextFile(const Vesk::String& path);
    Program* GetProgram(const Vesk::String& path, bool geometryShader);
    // Top row first, as the CPU uses pictures.
    Vesk::Bitmap* GetBitmap(const Vesk::String& path);
    // Bottom row first, so texture coordinate v = 0 is the bottom of the picture. Paths must end
    // in ".jpg" or ".png" (lower case).
    Texture2D* GetTexture2D(const Vesk::String& path, bool mipMaps, bool premultiplyAlpha);
    Scene* GetScene(const Vesk::String& path);
    // A model file read and checked, not cached: its header is looked at before the whole entry is
    // read in (a damaged entry may be huge), and its positions must be usable (ModelPositions).
    // The caller owns the scene's one reference.
    Vesk::PsgScene* ReadScene(const Vesk::String& path);

    // For changing the media while the demo runs: cached objects loaded again from the file system
    // and changed in place, so whoever holds them draws the new ones from the next frame on.
    // Compiles again every cached program whose file is `file` or #included it (every cached program
    // when `file` is empty); one that fails keeps its old code. Returns the failures' messages, one a line
    // ("" when all compiled), and counts the programs compiled again.
    Vesk::String ReloadPrograms(const Vesk::String& file, int& reloaded);
    // Decodes the picture again if it is cached as a bitmap; false when it is not.
    bool ReloadBitmap(const Vesk::String& path);
    // Builds every cached scene again; a scene whose nodes no longer match the old ones keeps the
    // old geometry. Returns the failures' messages, one a line, and counts the scenes built again.
    Vesk::String ReloadScenes(int& reloaded);

private:
    Vesk::ImageReader* OpenImage(const Vesk::String& path, bool topDown);
    Texture2D* LoadTexture2D(const Vesk::String& path, bool mipMaps, bool premultiplyAlpha);
    Texture2D* TextureWithMipMaps(Vesk::ImageReader& reader, bool premultiplyAlpha);
    Texture2D* TextureWithoutMipMaps(Vesk::ImageReader& reader);
};

// Runs a load of the media at `path`, and names the path in the Vesk::Exception it may throw when
// the message does not name it already ("Invalid Psg File (Data/crash/crash.psg)"): of the files
// that may fail alike, the user learns which one. The exception keeps its type, source and line.
template <class Load> auto NamingPath(const Vesk::String& path, Load load) -> decltype(load())
{
    try
    {
        return load();
    }
    catch (Vesk::Exception& e)
    {
        if (std::string_view(e.message.CStr(), std::size_t(e.message.Length())).find(path.CStr()) ==
            std::string_view::npos)
            e.message = e.message + " (" + path + ")";
        throw;
    }
}

} // namespace DX10Wrapper

using DX10Wrapper::Proxy;
