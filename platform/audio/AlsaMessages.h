#pragma once

// ALSA's library writes its own lines to standard error when it finds no sound card
// ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'" and more), before SDL and
// OpenAL Soft report that they found no device. Quietens them: installs an empty error
// handler in the process's ALSA library (loaded here if no one has loaded it yet; nothing
// happens on a machine without it). The sound code reports a missing device in one line
// of its own. Called before each sound device is opened; repeated calls do nothing.
void quietAlsaMessages();
