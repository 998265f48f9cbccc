/*
 * Works out the device language once and caches it in gLanguage, where a negative value means
 * undecided. Storing a setting clears the cache, so the next getLanguage call decides afresh.
 */
#include "platform/Language.h"

#include "core/Language.h"

namespace platform {
namespace {

LanguageSetting gSetting = LanguageSetting::FromLocale;
int gLanguage = -1; // not worked out yet

} // namespace

void setLanguageSetting(LanguageSetting setting) {
    gSetting = setting;
    gLanguage = -1;
}

int getLanguage() {
    if (gLanguage < 0) {
        switch (gSetting) {
        case LanguageSetting::Japanese:
            gLanguage = kLanguageJapanese;
            break;
        case LanguageSetting::English:
            gLanguage = kLanguageEnglish;
            break;
        case LanguageSetting::FromLocale:
            // Zero from the environment picks Japanese, and every other result picks English.
            gLanguage = ::languageFromEnvironment() == 0 ? kLanguageJapanese : kLanguageEnglish;
            break;
        }
    }
    return gLanguage;
}

} // namespace platform
