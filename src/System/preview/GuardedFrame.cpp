/*
 * Turns the exception a frame threw into one line of text, and prints each new failure once until
 * a whole frame clears it.
 */
#include "System/preview/GuardedFrame.h"

#include <Vesk/Exception.h>

#include <cstdio>
#include <exception>

namespace Preview
{

std::string GuardedFrame::Describe()
{
    try
    {
        // Rethrows the exception being handled, so this must only be called from inside a catch
        // block.
        throw;
    }
    catch (const Vesk::Exception& e)
    {
        return e.message.CStr();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "an unknown failure";
    }
}

void GuardedFrame::Failed(const std::string& why)
{
    const std::string line = "FAILED drawing: " + why;
    if (line != failure)
        std::fprintf(stderr, "preview: %s\n", line.c_str());
    failure = line;
}

} // namespace Preview
