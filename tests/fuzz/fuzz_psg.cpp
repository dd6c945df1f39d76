// Fuzz target: scene files from arbitrary bytes. A malformed file must end in Vesk::Exception,
// never in a crash, a leak or an allocation larger than the input.
#include <Vesk/BufferStream.h>
#include <Vesk/Exception.h>
#include <Vesk/PsgScene.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    Vesk::Buffer* buffer = new Vesk::Buffer(static_cast<int>(size));
    if (size != 0)
        std::memcpy(buffer->data, data, size);
    Vesk::BufferStream stream(buffer);
    try
    {
        Vesk::Managed<Vesk::PsgScene> scene(Vesk::ReadPsg(stream));
        // Every node must name a transform and a mesh that exist.
        for (const Vesk::PsgNode& node : scene->nodes)
            if (node.transformIndex < 0 || node.transformIndex >= scene->transforms.Count() ||
                node.meshIndex < 0 || node.meshIndex >= scene->meshes.Count())
                __builtin_trap();
    }
    catch (const Vesk::Exception&)
    {
    }
    return 0;
}
