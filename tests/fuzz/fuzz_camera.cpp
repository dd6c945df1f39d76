// Fuzz target: camera paths ("Data/camera.sync") from arbitrary bytes, read by the camera tracker
// from a stream and evaluated before, across and beyond their rows. A broken path only warns.
#include "effects/camera/CameraTracker.h"

#include <Vesk/BufferStream.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vesk::Buffer* buffer = new Vesk::Buffer(static_cast<int>(size));
    if (size)
        std::memcpy(buffer->data, data, size);
    Vesk::BufferStream stream(buffer);
    Demo::CameraTracker camera(stream);

    // A lookup walks the rows to the nearest keys: a long path gets only a few lookups.
    const int rows = camera.RowCount();
    const int kSamples = rows > 4096 ? 2 : 32;
    float sum = 0;
    for (int i = -2; i <= kSamples + 2; ++i)
        for (double offset : {0.0, 0.5})
            for (float value : camera.Evaluate(double(rows) * i / kSamples + offset))
                sum += value;
    (void)sum;
    return 0;
}
