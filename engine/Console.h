#pragma once

#include <functional>
#include <string>

// The one writer of the engine's console lines ("loadImageに失敗:…", "FBOの作成に失敗しました : …",
// "system=…"). Lines go to standard error unless a sink is installed; tests install one to
// read what was written.
void consoleWrite(const std::string& line);

using ConsoleSink = std::function<void(const std::string& line)>;

// A line for developers, such as the layout's echo of each marked-up text it lays out:
// written like consoleWrite only while developer lines are on, which they are when the
// environment holds PITWALL_DEBUG=1 (read at the first such line) or after
// setConsoleDebug(true).
void consoleDebugWrite(const std::string& line);
void setConsoleDebug(bool on);

// Installs sink in place of standard error (an empty sink restores it) and returns the sink
// it replaced.
ConsoleSink setConsoleSink(ConsoleSink sink);
