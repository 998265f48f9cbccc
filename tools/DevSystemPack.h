#pragma once

#include <string>
#include <utility>
#include <vector>

// The pictures of the development bundle's "system" pack, drawn in code: the
// pad's keypad sheets and battery sheet and the game view's button effects,
// each at its design width, as PNG files by name.
std::vector<std::pair<std::string, std::vector<char>>> devSystemPictures();
