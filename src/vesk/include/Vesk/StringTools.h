// Text conversions the loaders need. Locale-dependent, like the C conversions underneath.
#pragma once

#include <Vesk/String.h>

namespace Vesk
{

// The number in `text` as "%f" (then "%e", then "%E") reads it; throws FormatException when none
// of them converts a value.
float ToFloat(const String& text);

} // namespace Vesk
