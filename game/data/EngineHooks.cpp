/*
 * Gives the game state one access point to the engine. Callers get the installed hooks, or the
 * quiet object while the pointer is null, so the returned reference is valid even before any
 * installation.
 */
#include "game/data/EngineHooks.h"

#include "core/Language.h"
#include "core/String.h"

#include <cstring>

namespace {

QuietEngineHooks quietHooks;
EngineHooks* installedHooks = nullptr;

} // namespace

bool QuietEngineHooks::isJapaneseLanguage()
{
    return std::strcmp(getLanguageFolder(), "Japanese.lproj") == 0;
}

String QuietEngineHooks::getLocalizedText(const String& text)
{
    return text;
}

String QuietEngineHooks::getSoftLabel1()
{
    return String("");
}

String QuietEngineHooks::getSoftLabel2()
{
    return String("");
}

EngineHooks& engineHooks()
{
    return installedHooks != nullptr ? *installedHooks : quietHooks;
}

void setEngineHooks(EngineHooks* hooks)
{
    installedHooks = hooks;
}
