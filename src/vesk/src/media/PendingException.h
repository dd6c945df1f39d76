// PendingException: carries an exception thrown inside a C library's callback (a stream read, say)
// past the library's frames, which a C++ exception must not unwind. The callback captures it and
// makes the library fail; once control is back in the reader's own frame, it is thrown again.
#pragma once

#include <exception>

namespace Vesk
{

class PendingException
{
public:
    // Runs `call`; false when it threw, keeping what it threw.
    template <class Call> bool Capture(Call call)
    {
        try
        {
            call();
            return true;
        }
        catch (...)
        {
            pending = std::current_exception();
            return false;
        }
    }

    void RethrowIfAny()
    {
        if (!pending)
            return;
        std::exception_ptr exception = pending;
        pending = nullptr;
        std::rethrow_exception(exception);
    }

private:
    std::exception_ptr pending;
};

} // namespace Vesk
