// Test helper: the message of the Vesk::Exception an action throws, "" when it throws none.
#pragma once

#include <Vesk/Exception.h>

#include <string>

template <class Action> std::string MessageOf(Action action)
{
    try
    {
        action();
    }
    catch (const Vesk::Exception& e)
    {
        return e.message.CStr();
    }
    return "";
}
