// Fuzz target: a PNG file through PngReader and the RGBA decoder.
#include "fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::DecodePicture<Vesk::PngReader>(data, size);
    return 0;
}
