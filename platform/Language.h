#pragma once

namespace platform {

// The device language: the one place that decides it for the whole program.
inline constexpr int kLanguageJapanese = 0;
inline constexpr int kLanguageEnglish = 1;

enum class LanguageSetting { FromLocale, Japanese, English };

// Japanese when the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// starts with "ja"; English otherwise ("C" and "POSIX" included). Null means unset.
int languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The same over the process environment.
int languageFromEnvironment();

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
