#include "System/capture/Interruption.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t caught = 0;

void Note(int signal)
{
    caught = signal;
}
} // namespace

void CatchInterruptions()
{
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep the libraries' reads and writes unaware of the signal.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int InterruptingSignal()
{
    return caught;
}
