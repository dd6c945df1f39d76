#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"

#include <Vesk/Exception.h>
#include <Vesk/ImageReader.h>
#include <Vesk/PsgScene.h>

namespace DX10Wrapper
{

namespace
{

bool Reads(Program& program, const Vesk::String& path, const Vesk::String& file)
{
    if (file.Length() == 0 || path == file)
        return true;
    for (const Vesk::String& included : program.includedFiles)
        if (included == file)
            return true;
    return false;
}

} // namespace

Vesk::String Proxy::ReloadPrograms(const Vesk::String& file, int& reloaded)
{
    Vesk::String failures;
    reloaded = 0;
    for (int i = programs.Begin(); i >= 0; i = programs.Next(i))
    {
        const Vesk::String& path = programs.GetKey(i);
        Program* program = programs.GetValue(i);
        if (!Reads(*program, path, file))
            continue;
        try
        {
            Program fresh(device, path, program->hasGeometryShader);
            program->ReplaceCode(fresh);
            ++reloaded;
        }
        catch (const Vesk::Exception& e)
        {
            failures = failures + e.message + "\n";
        }
    }
    return failures;
}

namespace
{

// The geometry of the fresh scene moves into the old one's meshes, which effects hold on to.
// Nodes that share a mesh share it in both.
void TakeScene(Scene& old, Scene& fresh)
{
    Vesk::Array<Mesh*> done;
    for (int i = 0; i < old.nodes.Count(); ++i)
    {
        old.nodes[i].transform = fresh.nodes[i].transform;
        Mesh* mesh = old.nodes[i].mesh;
        bool taken = false;
        for (Mesh* d : done)
            taken = taken || d == mesh;
        if (!taken)
            mesh->TakeGeometry(*fresh.nodes[i].mesh);
        done.Add(mesh);
    }
}

} // namespace

Vesk::String Proxy::ReloadScenes(int& reloaded)
{
    Vesk::String failures;
    reloaded = 0;
    for (int i = scenes.Begin(); i >= 0; i = scenes.Next(i))
    {
        const Vesk::String& path = scenes.GetKey(i);
        Scene* scene = scenes.GetValue(i);
        try
        {
            Vesk::Managed<Vesk::Stream> stream(OpenFile(path));
            Vesk::Managed<Vesk::PsgScene> psg(Vesk::ReadPsg(*stream));
            Vesk::Managed<Scene> fresh(Scene::Build(device, *psg));
            if (fresh->nodes.Count() != scene->nodes.Count())
            {
                failures = failures + path + ": the model has other parts now; start again to see it\n";
                continue;
            }
            TakeScene(*scene, *fresh);
            ++reloaded;
        }
        catch (const Vesk::Exception& e)
        {
            failures = failures + path + ": " + e.message + "\n";
        }
    }
    return failures;
}

bool Proxy::ReloadBitmap(const Vesk::String& path)
{
    Vesk::Bitmap* bitmap = nullptr;
    if (!bitmaps.TryGetValue(path, bitmap))
        return false;
    Vesk::Managed<Vesk::ImageReader> reader(OpenImage(path, true));
    Vesk::Managed<Vesk::Bitmap> fresh(reader->ReadBitmap());
    bitmap->buffer = fresh->buffer;
    bitmap->offset = fresh->offset;
    bitmap->width = fresh->width;
    bitmap->height = fresh->height;
    bitmap->pitch = fresh->pitch;
    bitmap->pixels = fresh->pixels;
    return true;
}

} // namespace DX10Wrapper
