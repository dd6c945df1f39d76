// The folder that holds the running program's file, for finding what was installed beside it.
#pragma once

#include <string>

namespace os
{

// With a trailing separator; empty when the system cannot tell.
std::string ExecutableFolder();

} // namespace os
