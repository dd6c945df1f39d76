#include <Vesk/SharedRandom.h>

namespace Vesk
{

int32_t& SharedRandom::Current()
{
    // Lazily seeded so that no static initialisation order can draw before the seed is set.
    static int32_t state = 1;
    return state;
}

int32_t SharedRandom::Next()
{
    int32_t& state = Current();
    state = Step(state);
    return ValueOf(state);
}

int32_t SharedRandom::State() { return Current(); }

void SharedRandom::Restore(int32_t state) { Current() = state; }

} // namespace Vesk
