// ReadString: a whole text (a shader source, say) read from a stream in one call.
#include <Vesk/Stream.h>

#include <cstring>

namespace Vesk
{

String ReadString(Stream& stream, int length)
{
    String text = String::OfLength(length);
    int read = stream.Read(text.Data(), 1, text.Length());
    // A stream that ends early must not leave uninitialised memory in the text.
    if (read < text.Length())
        std::memset(text.Data() + read, 0, text.Length() - read);
    return text;
}

} // namespace Vesk
