/*
 * Picks the language folder from a number that an installed hook supplies or, without one, the
 * locale variables of the environment. The number is asked for anew on every call, so a change
 * takes effect at once.
 */
#include "core/Language.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::function<int()>& installedHook()
{
    static std::function<int()> hook;
    return hook;
}

} // namespace

const char* getLanguageFolder()
{
    static const char* const folders[] = {"Japanese.lproj", "English.lproj"};
    const std::function<int()>& hook = installedHook();
    const int language = hook ? hook() : languageFromEnvironment();
    return folders[language == 0 ? 0 : 1];
}

void setLanguageHook(std::function<int()> hook)
{
    installedHook() = std::move(hook);
}

int languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0') {
            // The first value that is set decides alone: LC_ALL "C" gives 1 even when LANG is
            // "ja_JP.UTF-8".
            return std::strncmp(value, "ja", 2) == 0 ? 0 : 1;
        }
    }
    return 1;
}

int languageFromEnvironment()
{
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
