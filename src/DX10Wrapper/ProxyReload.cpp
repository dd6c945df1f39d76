/*
 * Reloads, in place, the programs, scenes and bitmaps the proxy has already handed out, so every
 * holder of a Program, Scene or Bitmap pointer sees the new content without being told. Each
 * reload keeps the old object and moves the fresh one's code, geometry or pixels into it. When the
 * fresh version does not fit, the old one stays. ReloadPrograms and ReloadScenes walk their whole
 * map, report how many changed through `reloaded` and return one line of text per failure, so one
 * bad file does not stop the rest.
 */
#include "DX10Wrapper/GraphicsDevice.h"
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

// True when a change to `file` concerns this program. An empty name means every program; otherwise
// the file must be the program's own source or one it included when it last compiled.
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
            // An edited file may crash the compiler: it is compiled in a child process first.
            Program fresh(device, path, program->hasGeometryShader, CompileIn::ChildProcess);
            // A non-empty text from Misfit, checking the fresh vertex code against the program's
            // current inputs, keeps the old program running unchanged.
            const Vesk::String misfit = program->inputs.Misfit(device->GetDevice(), fresh.vertexCode);
            if (misfit.Length() > 0)
            {
                failures = failures + path + ": " + misfit + "; the old program stays\n";
                continue;
            }
            program->ReplaceCode(fresh);
            ++reloaded;
        }
        catch (const Vesk::Exception& e)
        {
            // An exception from building the fresh program is recorded, and the loop goes on with
            // the next one; the old program is untouched.
            failures = failures + e.message + "\n";
        }
    }
    return failures;
}

namespace
{

// Nodes that share a mesh share it in both scenes: each mesh is visited once.
template <class Visit> void ForEachMesh(Scene& old, Scene& fresh, Visit visit)
{
    // Old meshes already visited. Node i of the old scene is paired with node i of the fresh one,
    // so the two scenes are taken to list their nodes in the same order.
    Vesk::Array<Mesh*> done;
    for (int i = 0; i < old.nodes.Count(); ++i)
    {
        Mesh* mesh = old.nodes[i].mesh;
        bool seen = false;
        for (Mesh* d : done)
            seen = seen || d == mesh;
        if (!seen)
            visit(*mesh, *fresh.nodes[i].mesh);
        done.Add(mesh);
    }
}

// The geometry of the fresh scene moves into the old one's meshes, which effects hold on to (and
// may have added instance data to). False, and nothing moved, when the two do not match.
bool TakeScene(Scene& old, Scene& fresh)
{
    if (old.nodes.Count() != fresh.nodes.Count())
        return false;
    bool fits = true;
    // A first pass checks every mesh, so a misfit in the last one leaves all of them untouched
    // rather than half moved.
    ForEachMesh(old, fresh, [&](Mesh& mine, Mesh& theirs) { fits = fits && mine.CanTakeGeometry(theirs); });
    if (!fits)
        return false;
    ForEachMesh(old, fresh, [](Mesh& mine, Mesh& theirs) { mine.TakeGeometry(theirs); });
    for (int i = 0; i < old.nodes.Count(); ++i)
        old.nodes[i].transform = fresh.nodes[i].transform;
    return true;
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
            Vesk::Managed<Vesk::PsgScene> psg(ReadScene(path));
            Vesk::Managed<Scene> fresh(Scene::Build(device, *psg));
            // Fresh geometry goes in only when every mesh can take it; otherwise the old scene
            // keeps drawing as it was and the failure names the path.
            if (!TakeScene(*scene, *fresh))
            {
                failures =
                    failures + path + ": the model's parts or vertex layout changed; start again to see it\n";
                continue;
            }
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
    // Fields are copied into the bitmap already handed out rather than replacing it, so those
    // holding the pointer see the new pixels.
    bitmap->buffer = fresh->buffer;
    bitmap->offset = fresh->offset;
    bitmap->width = fresh->width;
    bitmap->height = fresh->height;
    bitmap->pitch = fresh->pitch;
    bitmap->pixels = fresh->pixels;
    return true;
}

} // namespace DX10Wrapper
