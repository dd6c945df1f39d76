// The Escape key's state, in the manner of an asynchronous key-state query.
#pragma once

namespace os
{

// True while Escape is down, or when it was pressed since the previous call (the latch is then
// cleared). Works whether or not the caller pumps messages in between.
bool IsEscapePressed();

} // namespace os
