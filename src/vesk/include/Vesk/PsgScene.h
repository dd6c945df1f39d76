// Psg scene files: the transforms, meshes and nodes (each pairing a transform with a mesh) of one
// 3-D model. The result is short-lived: the resource proxy turns it into GPU meshes and drops it.
//
// The reader only reads forward. It refuses negative counts, node indices outside the transform or
// mesh lists and truncated files, besides the format's own checks; bytes after the last node are
// ignored.
#pragma once

#include <Vesk/FileSystem.h>
#include <Vesk/Matrix4.h>
#include <Vesk/PsgMesh.h>

namespace Vesk
{

class PsgTransform : public Object
{
public:
    Matrix4t<float> matrix;
};

struct PsgNode
{
    int transformIndex = 0;
    int meshIndex = 0;
};

class PsgScene : public Object
{
public:
    Array<Managed<PsgTransform>> transforms;
    Array<Managed<PsgMesh>> meshes;
    Array<PsgNode> nodes;
};

// Reads a scene file from the stream's position. Returns a new scene (one reference, the caller's);
// throws Vesk::Exception from "src/core/Psg/PsgScene" (or "src/core/Psg/PsgMesh" for a mesh record).
PsgScene* ReadPsg(Stream& stream);
inline PsgScene* ReadPsg(Stream* stream)
{
    return ReadPsg(*stream);
}

// Reads the scene file `path` of the file system. Its header is read and checked first, on its
// own: an entry that is no scene file at all (a damaged archive can hold gigabytes of anything in
// its place) is refused before it is read in whole.
PsgScene* ReadPsgFile(FileSystem& files, const String& path);

} // namespace Vesk
