// Counters of the GL stand-in that benchmarks print: how much GL work the Direct3D calls cost.
// Does not: time anything; that is the benchmark's job.
#pragma once

#include "Win32Types.h"

struct ID3D10Device;

// GL calls actually issued by the device since it was created (redundant ones are filtered
// before they are counted). Compare two readings to get the calls of a frame or a draw.
UINT64 GetGLCallCount(ID3D10Device* device);

// GL errors seen since the device was created; only counted with SALTMARSH_GL_DEBUG=1.
UINT64 GetGLErrorCount(ID3D10Device* device);

// Waits until the GPU has finished everything asked of it so far. Only a profile that times steps
// of a frame wants this: it stalls the pipeline that a normal frame keeps full.
void FinishGLWork(ID3D10Device* device);
