// The keys a person presses in the window, in the order pressed, for programs that take more keys
// than Escape. Presses are collected as the windowing system queues them, so none is lost to the
// message pump. Key repeat counts as further presses.
#pragma once

#include <vector>

namespace os
{

enum class Key
{
    Other,
    Space,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    Enter,
    Backspace,
    Digit, // KeyPress::digit says which (the number row and the keypad alike)
    R,
    Escape,
};

struct KeyPress
{
    Key key = Key::Other;
    bool shift = false;
    int digit = 0;
};

// Starts collecting; presses before the first call are not kept.
void StartKeyPresses();
// The presses since the previous call.
std::vector<KeyPress> TakeKeyPresses();

} // namespace os
