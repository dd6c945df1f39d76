/*
 * Walks every mesh of a loaded scene and picks the attributes named position in any letter case.
 * It reads each of their float components vertex by vertex and throws a Vesk::Exception at the
 * first one that is not finite or exceeds kMaxModelCoordinate in magnitude. FloatComponents first
 * decides whether an element can be read at all, so CheckElement never reads past its stream.
 */
#include "DX10Wrapper/ModelPositions.h"

#include <Vesk/Exception.h>
#include <Vesk/PsgScene.h>

#include <cctype>
#include <cmath>
#include <cstring>

namespace DX10Wrapper
{

namespace
{

constexpr int kFloatComponentType = 2;

bool IsPosition(const Vesk::String& name)
{
    const char* expected = "position";
    if (name.Length() != int(std::strlen(expected)))
        return false;
    for (int i = 0; i < name.Length(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != expected[i])
            return false;
    return true;
}

// The number of float components of the element, or 0 when it holds no floats the check can
// reach inside its stream.
int FloatComponents(const Vesk::PsgMesh& mesh, const Vesk::PsgElement& element)
{
    // A formatCode of 4 * kFloatComponentType + n, with n from 1 to 4, means n floats, so 11 gives
    // 3. Any other code gives a count outside 1..4 and is skipped.
    const int components = element.formatCode - 4 * kFloatComponentType;
    if (components < 1 || components > 4 || element.stream < 0 || element.stream >= mesh.streams.Count())
        return 0;
    const Vesk::PsgBuffer& stream = *mesh.streams[element.stream];
    // This is computed in long long so that stride times vertex count cannot overflow. With the
    // offset test, it proves that every vertex's read lies inside the stream's bytes.
    const long long needed = static_cast<long long>(stream.stride) * mesh.vertexCount;
    if (element.offset < 0 || element.offset + 4 * components > stream.stride || needed > stream.size)
        return 0;
    return components;
}

void CheckElement(const Vesk::PsgMesh& mesh, const Vesk::PsgElement& element, int meshIndex,
                  const Vesk::String& path)
{
    const int components = FloatComponents(mesh, element);
    if (components == 0)
        return;
    const Vesk::PsgBuffer& stream = *mesh.streams[element.stream];
    for (int v = 0; v < mesh.vertexCount; ++v)
    {
        float values[4];
        // The value is copied rather than read through a float pointer, because the offset and
        // stride need not be float-aligned.
        std::memcpy(values, stream.data + static_cast<long long>(v) * stream.stride + element.offset,
                    4 * components);
        for (int c = 0; c < components; ++c)
        {
            const char* fault = !std::isfinite(values[c]) ? "is not finite"
                                : std::fabs(values[c]) > kMaxModelCoordinate
                                    ? "lies farther than 1000000 from the model's origin"
                                    : nullptr;
            if (fault)
                throw Vesk::Exception(path + ": vertex " + Vesk::String(v) + " of mesh " +
                                      Vesk::String(meshIndex) + " has a position that " + fault);
        }
    }
}

} // namespace

void CheckModelPositions(const Vesk::PsgScene& scene, const Vesk::String& path)
{
    for (int m = 0; m < scene.meshes.Count(); ++m)
    {
        const Vesk::PsgMesh& mesh = *scene.meshes[m];
        // Attributes and elements are paired by index; the extra entries of the longer list are
        // not looked at.
        for (int k = 0; k < mesh.attributes.Count() && k < mesh.elements.Count(); ++k)
            if (IsPosition(mesh.attributes[k].name))
                CheckElement(mesh, mesh.elements[k], m, path);
    }
}

} // namespace DX10Wrapper
