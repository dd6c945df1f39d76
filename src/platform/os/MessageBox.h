// Reporting a message to the user: always on standard error, and in a modal box when a display
// exists. Never blocks without a display.
#pragma once

#include "Win32Types.h"

namespace os
{

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
};

// owner may be null. Returns when the user has dismissed the box (at once without a display).
void ShowMessageBox(HWND owner, const char* text, const char* caption, MessageIcon icon);

} // namespace os
