// Fuzz target: a JPEG file through JpegReader and the RGBA decoder.
#include "fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::DecodePicture<Vesk::JpegReader>(data, size);
    return 0;
}
