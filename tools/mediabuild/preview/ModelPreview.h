// Contact sheets of the models for a person to look at: each model drawn flat-shaded from three
// directions (front, side, three-quarter view from above) with a small software rasterizer.
//
// A tool for checking shapes while working on the generators, not part of the demo's media: nothing
// in the build runs it. The squid's segment-space vertices are laid out along -Z, one segment every
// 0.013 units, as if it swam straight along +Z.
#pragma once

#include <string>

namespace media
{

// Writes <out-dir>/<archive path with '/' as '_'>.png for every model.
void WriteModelPreviews(const std::string& outDir);

} // namespace media
