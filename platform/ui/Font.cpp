#include "platform/ui/Font.h"

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

namespace {
struct FontData {
    std::string family;
    std::string style = "Regular";
    float lineHeight = 0;
    float tracking = 0;
    template <class V>
    void Fields(V&& v) {
        v("family", family);
        v("style", style);
        v("lineHeight", lineHeight);
        v("tracking", tracking);
    }
};
}  // namespace

bool Font::LoadFrom(std::string& error) {
    auto text = ReadContent(error, files::kMaxTextResourceBytes);
    if (!text) return false;
    auto r = json::FromJson<FontData>(*text);
    if (!r.value || r.value->family.empty()) {
        error = "not a font description" + (r.error.empty() ? "" : " (" + r.error + ")");
        return false;
    }
    family = r.value->family;
    style = r.value->style;
    if (r.value->lineHeight < 0) {
        error = "a font's lineHeight is 0 (the face's own) or more";
        return false;
    }
    lineHeight = r.value->lineHeight;
    tracking = r.value->tracking;
    return true;
}

}  // namespace platform
