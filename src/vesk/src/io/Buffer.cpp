// Buffer: owning or borrowed byte blocks.
#include <Vesk/Buffer.h>

namespace Vesk
{

Buffer::Buffer(int size)
    : data(new unsigned char[size > 0 ? size : 0]), size(size > 0 ? size : 0), ownsData(true)
{
}

Buffer::Buffer(void* borrowed, int size)
    : data(static_cast<unsigned char*>(borrowed)), size(size), ownsData(false)
{
}

Buffer::~Buffer()
{
    if (ownsData)
        delete[] data;
}

} // namespace Vesk
