// FileSystem: where named files come from. Each opened file is a new Stream whose one reference
// passes to the caller.
#pragma once

#include <Vesk/Object.h>
#include <Vesk/Stream.h>
#include <Vesk/String.h>

namespace Vesk
{

enum class FileMode : int
{
    Read = 0
};

class FileSystem : public Object
{
public:
    virtual Stream* OpenFile(const String& name, FileMode mode = FileMode::Read) = 0;
    // A stream over at least the first `bytes` bytes of the file (fewer when it is shorter), so that
    // a reader can look at a header before the whole file is read in. File systems that can read a
    // part of a file read no more; this one reads it all.
    virtual Stream* OpenFileStart(const String& name, int bytes)
    {
        (void)bytes;
        return OpenFile(name, FileMode::Read);
    }
};

} // namespace Vesk
