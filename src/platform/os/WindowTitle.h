// The text in a window's title bar, which is also the name other programs find the window by.
#pragma once

#include "Win32Types.h"

#include <string>

namespace os
{

void SetWindowTitle(HWND window, const std::string& title);

} // namespace os
