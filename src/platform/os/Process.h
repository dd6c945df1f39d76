// Ending the process at once, without running static destructors, as the platform's process exit does.
// Standard streams are flushed and the display mode restored first.
#pragma once

namespace os
{

[[noreturn]] void ExitProcess(int status);

} // namespace os
