// The one out-of-line piece of the list handle: its refusal to index a list without storage.
#include <Vesk/Exception.h>
#include <Vesk/List.h>

namespace Vesk
{

void ThrowListWithoutStorage()
{
    throw IndexOutOfBoundsException("Vesk/List", 114);
}

} // namespace Vesk
