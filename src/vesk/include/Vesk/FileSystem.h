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
};

} // namespace Vesk
