#pragma once

// Music and sound effects take their volume as a level of the settings: 0 or less is
// silent, each level adds 0.2 of gain, and the gain stops at 1.0 (level 5 and above).
float soundLevelToGain(int level);
