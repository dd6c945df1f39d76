// Frames that are run but not shown: a part of the demo starts where a run from the top would be
// only if every earlier frame moved its simulations on, and those steps cost far less than drawing.
// Does not: skip anything on the CPU side; the caller decides which frames are replayed.
#pragma once

struct ID3D10Device;

// While set, draws and clears that only reach render targets are skipped. Stream output without a
// pixel shader (the particles' update), buffer and texture updates run as ever, so what the GPU
// carries from frame to frame is left as a drawn frame leaves it; what is in the targets is not.
void SkipRasterizing(ID3D10Device* device, bool skip);
