#pragma once

// The process's one OpenAL Soft device and context, shared by the sound effects and the
// music: open while either holds it, closed when the last hold ends. A context takes about
// 8 MB whatever plays (its voices are made all at once), so the two never have one each.
// Main thread only (startOpeningOpenAl's own thread aside).

// Takes a hold: opens the device and makes its context current on the first one. False, and
// no hold taken, when no device or context could be made (the caller stays silent).
bool holdOpenAlContext();
// Ends a hold taken by holdOpenAlContext; the last one closes the context and the device.
void releaseOpenAlContext();

// Opens the device and makes its context on a thread of its own (a few milliseconds of the
// library's setting up, its voices made all at once), so that the program's start need not
// wait for it: the first hold takes what it made, waiting for it if need be, and opens them
// itself had it failed. A context that no hold ever took is closed when the process ends.
void startOpeningOpenAl();
