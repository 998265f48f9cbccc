#pragma once

namespace platform {

// Starts loading SDL2 on a thread of its own (the window, the music output and the battery
// reading load it when they first need it, and wait for this load if it is under way), so
// that the program's own thread does not spend its start mapping SDL's libraries.
void startLoadingSdl();

} // namespace platform
