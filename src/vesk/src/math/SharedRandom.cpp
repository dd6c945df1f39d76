#include <Vesk/SharedRandom.h>

namespace Vesk
{

int32_t SharedRandom::Next()
{
    // Lazily seeded so that no static initialisation order can draw before the seed is set.
    static int32_t state = 1;
    state = Step(state);
    return ValueOf(state);
}

} // namespace Vesk
