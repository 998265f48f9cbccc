#pragma once

#include <functional>

// The bundle folder of the device language: "Japanese.lproj" for language
// number 0, "English.lproj" for any other. The number comes from the
// language hook; until one is installed, from languageFromEnvironment().
const char* getLanguageFolder();

// Installs the function that decides the language number (0 Japanese, 1 any
// other); an empty function restores the default.
void setLanguageHook(std::function<int()> hook);

// 0 when the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// starts with "ja", else 1 ("C" and "POSIX" count as English). Null means unset.
int languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// languageFromLocale over the process environment.
int languageFromEnvironment();
