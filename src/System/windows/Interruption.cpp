// Ctrl+C during an offline run on Windows: the C run-time raises SIGINT for the console's Ctrl+C
// (and SIGTERM only when the program raises it itself); there is no sigaction.
#include "System/capture/Interruption.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t caught = 0;

void Note(int signal)
{
    caught = signal;
    std::signal(signal, Note); // the run-time resets the handler before calling it
}
} // namespace

void CatchInterruptions()
{
    std::signal(SIGINT, Note);
    std::signal(SIGTERM, Note);
}

int InterruptingSignal()
{
    return caught;
}
