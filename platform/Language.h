#pragma once

namespace platform {

// The device language: the one place that decides it for the whole program. The
// locale rule itself is core's languageFromEnvironment (core/Language.h).
inline constexpr int kLanguageJapanese = 0;
inline constexpr int kLanguageEnglish = 1;

enum class LanguageSetting { FromLocale, Japanese, English };

// A setting (the --lang option) that overrides the locale; it replaces a language
// already worked out.
void setLanguageSetting(LanguageSetting setting);

// kLanguageJapanese or kLanguageEnglish, worked out on the first call and kept.
int getLanguage();
inline bool isJapanese() {
    return getLanguage() == kLanguageJapanese;
}
inline bool isEnglish() {
    return getLanguage() == kLanguageEnglish;
}

} // namespace platform
