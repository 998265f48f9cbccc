#pragma once

#include <string>
#include <vector>

// The built-in how-to-play manual: 32 pages, each a list of lines shown one
// per row (no line breaks, no markup). Page 0 is the introduction, pages 1
// to 30 begin with a title line ("▼..."), page 31 is the about page's one
// line.
using ManualPage = std::vector<std::string>;

// The program-wide page list, empty until the boot's last loading step
// appends the pages of the device language (BootForm::buildManualPages).
extern std::vector<ManualPage> manualPages;

// The 32 pages of the manual in English (english true) or in Japanese.
const std::vector<ManualPage>& builtInManual(bool english);
