// ImageReader: the reading steps shared by every reader.
#include <Vesk/ImageDecoders.h>

namespace Vesk
{

Buffer* ImageReader::ReadBuffer()
{
    Managed<Buffer> buffer(new Buffer(GetBufferSize()));
    Read(buffer->data);
    return buffer.Detach();
}

Bitmap* ImageReader::ReadBitmap()
{
    Managed<Buffer> buffer(ReadBuffer());
    return Decode(GetFormat(), GetWidth(), GetHeight(), buffer.Get());
}

} // namespace Vesk
