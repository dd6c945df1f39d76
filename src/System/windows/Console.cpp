// A window program started from a command line has no console of its own: before main runs, it
// takes its parent's console for standard output and error, unless they already lead somewhere
// (a pipe or a file). Started by a double click there is no parent console and nothing changes.
#include <cstdio>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace
{
bool Leads(int fd)
{
    return _get_osfhandle(fd) >= 0;
}

struct ParentConsole
{
    ParentConsole()
    {
        if (Leads(1) && Leads(2))
            return;
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        if (!Leads(1))
            (void)std::freopen("CONOUT$", "w", stdout);
        if (!Leads(2))
            (void)std::freopen("CONOUT$", "w", stderr);
    }
};

const ParentConsole parentConsole;
} // namespace
