/*
 * Maps locale strings to a language and languages to their English names. Detection walks the
 * environment variables in order of precedence, takes the first that names a real locale and hands
 * it to the locale parser, which looks at the language code alone. The environment is read through
 * the function passed in, so a caller can supply its own values.
 */
#include "platform/io/SystemLanguage.h"

#include <array>
#include <utility>

namespace platform {

std::string_view SystemLanguageName(SystemLanguage lang) {
    switch (lang) {
        case SystemLanguage::English: return "English";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::German: return "German";
        case SystemLanguage::French: return "French";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Dutch: return "Dutch";
        case SystemLanguage::Unknown: break;
    }
    return "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Without a separator the search gives npos and the whole string is the code; "es_ES.UTF-8"
    // gives "es".
    std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 11> kCodes{{
        {"en", SystemLanguage::English}, {"ko", SystemLanguage::Korean}, {"de", SystemLanguage::German},
        {"fr", SystemLanguage::French}, {"it", SystemLanguage::Italian}, {"es", SystemLanguage::Spanish},
        {"ja", SystemLanguage::Japanese}, {"zh", SystemLanguage::Chinese}, {"pt", SystemLanguage::Portuguese},
        {"ru", SystemLanguage::Russian}, {"nl", SystemLanguage::Dutch},
    }};
    for (auto [c, lang] : kCodes)
        if (code == c) return lang;
    return SystemLanguage::Unknown;
}

SystemLanguage DetectSystemLanguage(const std::function<const char*(const char*)>& getenv) {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(var);
        if (!v || !*v) continue;
        std::string_view value(v);
        // "de:en" gives "de"; ":en" gives an empty entry, which falls through to the next
        // variable.
        if (std::string_view(var) == "LANGUAGE") value = value.substr(0, value.find(':'));
        if (value.empty() || value == "C" || value.starts_with("C.") || value == "POSIX") continue;
        // The first usable value settles it: "pl_PL" gives Unknown, not English or the next
        // variable.
        return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

}  // namespace platform
