#pragma once

// The dialogs and windows: the conversation (mode 0), the message and
// confirmation box (1, and 16 that opens the portal page), the event scene
// (8), the news window (12) and the notice of a newly available record (53).
// Their steps are static functions of this class, registered in the rows of
// the screen table (ScreenTable.cpp).
class DialogScreens {};
