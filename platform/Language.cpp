#include "platform/Language.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

LanguageSetting gSetting = LanguageSetting::FromLocale;
int gLanguage = -1; // not worked out yet

} // namespace

int languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("ja") ? kLanguageJapanese : kLanguageEnglish;
    }
    return kLanguageEnglish;
}

int languageFromEnvironment() {
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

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
            gLanguage = languageFromEnvironment();
            break;
        }
    }
    return gLanguage;
}

} // namespace platform
