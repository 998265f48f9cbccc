#pragma once

namespace platform {

// The software GL driver allocates its vertex uploads and tile bins afresh for every frame
// and frees them when the frame is done. glibc's default then hands the top of the heap back
// to the kernel after each frame (a TLB shoot-down on every core the driver's threads ran
// on) and the next frame faults the same pages in again, zeroed: more than half of the main
// thread's time in a menu frame, and about double the frame time. Keeping up to 64 MB of
// freed memory for reuse ends that churn; the peak stays where it was, since only memory
// already used is kept. Small freed blocks are also put back with their neighbours at once
// instead of being held in glibc's fast bins: the driver frees tens of thousands of them
// while it builds its first shaders, and the first larger request afterwards (the boot's
// first pack) would otherwise stop to sort them all. Every Host sets both; a program that
// draws without one (a bench) calls it at its start.
void keepRendererMemory();

} // namespace platform
