// The procedural models of the archive, one generator per file in this folder.
//
// Every generator returns a whole scene and states, in a comment at its top, the conventions the
// shaders that read it rely on: axes, units, semantics, node layout. The common vertex layout is in
// Mesh.h. Generators draw from their own fixed-seed Rng only, so each model is the same on every build.
#pragma once

#include "psg/PsgWriter.h"

#include <string>
#include <vector>

namespace media
{

PsgScene MakeSphere();
PsgScene MakeSeaFloorTile();
PsgScene MakeWeed();
PsgScene MakeWreck();
PsgScene MakeSquidland();
PsgScene MakeSjefen();
PsgScene MakeMinifish();
PsgScene MakeSquid();
PsgScene MakePlantSegment(int depth); // 0 trunk … 3 tips
PsgScene MakeJellyBell();
PsgScene MakeJellyThread();

struct ModelEntry
{
    std::string path; // archive path
    PsgScene (*make)();
};
// Every model of the archive with its archive path.
std::vector<ModelEntry> ModelEntries();

} // namespace media
