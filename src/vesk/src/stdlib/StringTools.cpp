// String tools: text to number conversions through the C formatted-input functions.
#include <Vesk/Exception.h>
#include <Vesk/StringTools.h>

#include <cstdio>

namespace Vesk
{

float ToFloat(const String& text)
{
    float value = 0;
    for (const char* format : {"%f", "%e", "%E"})
    {
        if (std::sscanf(text.CStr(), format, &value) == 1)
            return value;
    }
    throw FormatException("Unable to convert string to float", "src/stdlib/StringTools", 39);
}

} // namespace Vesk
