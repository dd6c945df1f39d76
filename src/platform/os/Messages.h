// The non-blocking message pump: window events are drained, and the quit message arrives once the
// window is closed. Does not wait for events.
#pragma once

namespace os
{

// Handles every pending event and returns at once. Returns false when the quit message was among
// them (the window was closed or the system asked the program to quit), true otherwise.
bool PumpMessages();

// Posts the quit message, as closing the window does; the next PumpMessages returns false.
void PostQuitMessage();

} // namespace os
