#pragma once

// The process's one OpenAL Soft device and context, shared by the sound effects and the
// music: open while either holds it, closed when the last hold ends. A context takes about
// 8 MB whatever plays (its voices are made all at once), so the two never have one each.
// Main thread only.

// Takes a hold: opens the device and makes its context current on the first one. False, and
// no hold taken, when no device or context could be made (the caller stays silent).
bool holdOpenAlContext();
// Ends a hold taken by holdOpenAlContext; the last one closes the context and the device.
void releaseOpenAlContext();
