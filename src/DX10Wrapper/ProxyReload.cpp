#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/Proxy.h"

#include <Vesk/Exception.h>
#include <Vesk/ImageReader.h>

namespace DX10Wrapper
{

namespace
{

bool Reads(Program& program, const Vesk::String& path, const Vesk::String& file)
{
    if (path == file)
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
