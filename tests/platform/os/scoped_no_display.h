// Hides the display from the code under test for one scope, then gives it back to later tests.
#pragma once

#include <cstdlib>
#include <string>

class ScopedNoDisplay
{
public:
    ScopedNoDisplay() : display(Take("DISPLAY")), wayland(Take("WAYLAND_DISPLAY")) {}
    ~ScopedNoDisplay()
    {
        Restore("DISPLAY", display);
        Restore("WAYLAND_DISPLAY", wayland);
    }

private:
    struct Saved
    {
        bool had = false;
        std::string value;
    };

    static Saved Take(const char* name)
    {
        Saved saved;
        if (const char* value = std::getenv(name))
            saved = {true, value};
        unsetenv(name);
        return saved;
    }
    static void Restore(const char* name, const Saved& saved)
    {
        if (saved.had)
            setenv(name, saved.value.c_str(), 1);
    }

    Saved display, wayland;
};
