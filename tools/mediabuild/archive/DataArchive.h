// Assembles the demo's data archive from the content directory: the shader sources found under
// Data/, the generated models, textures and text pictures, and the compiled camera path.
//
// Entries are sorted by name and every generator is seeded by constants, so the archive is the same
// byte for byte on every build from the same sources. Does not check what the shaders contain.
#pragma once

#include <string>

namespace media
{

void BuildDataArchive(const std::string& contentDir, const std::string& outPath);

} // namespace media
