#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class SystemLanguage {
    Unknown, English, Korean, German, French, Italian, Spanish, Japanese, Chinese, Portuguese, Russian, Dutch,
};

// The language's English name ("Korean"), as a phone reports it.
std::string_view SystemLanguageName(SystemLanguage lang);
// From a locale such as "es_ES.UTF-8", "de" or "ko_KR"; Unknown for "C"/"POSIX" or anything else.
SystemLanguage LanguageFromLocale(std::string_view locale);
// The device language from the environment: LANGUAGE (first entry), LC_ALL, LC_MESSAGES, LANG.
// Unset or "C" gives English, as a desktop without a locale speaks English.
SystemLanguage DetectSystemLanguage(const std::function<const char*(const char*)>& getenv);

}  // namespace platform
