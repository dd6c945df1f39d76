#include "System/capture/Interruption.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t caught = 0;

// Written from the handler, so only write(2) and texts made beforehand. A frame can take minutes
// (a model of millions of vertices): the user learns at once that the signal was heard.
const char* const kIntMessage = "\nCaught SIGINT: stopping after the current frame\n";
const char* const kTermMessage = "\nCaught SIGTERM: stopping after the current frame\n";

void Note(int signal)
{
    const int savedErrno = errno;
    caught = signal;
    const char* message = signal == SIGINT ? kIntMessage : kTermMessage;
    if (write(STDERR_FILENO, message, std::strlen(message)) < 0)
    {
        // Nowhere left to say it; the run stops all the same.
    }
    errno = savedErrno;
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
