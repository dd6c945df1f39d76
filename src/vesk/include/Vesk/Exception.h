// The program's exceptions: thrown and caught by value, each with a message for the user and,
// where the thrower names them, the source and line that threw.
#pragma once

#include <Vesk/String.h>

namespace Vesk
{

class Exception
{
public:
    String message;
    String source;
    int line;

    explicit Exception(const String& message) : Exception(message, "<unknown>", 0) {}
    Exception(const String& message, const String& source, int line)
        : message(message), source(source), line(line)
    {
    }
    virtual ~Exception() = default;
};

class FormatException : public Exception
{
public:
    FormatException(const String& message, const String& source, int line)
        : Exception(String("Invalid format: ") + message, source, line)
    {
    }
};

class IndexOutOfBoundsException : public Exception
{
public:
    IndexOutOfBoundsException(const String& source, int line) : Exception("Index out of bounds", source, line)
    {
    }
};

} // namespace Vesk
