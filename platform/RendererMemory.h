#pragma once

namespace platform {

// Mesa's software renderer takes and returns tens of megabytes each frame;
// keeping them in the heap instead of giving them back to the system halves
// the frame time there. Called once at the start of a program that draws.
void keepRendererMemory();

} // namespace platform
