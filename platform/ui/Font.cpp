/*
 * Fills a font asset from its JSON description, read into FontData first so that the text is
 * parsed before the asset changes.
 */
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

Status Font::LoadFrom() {
    auto text = ReadContent(files::kMaxTextResourceBytes);
    if (!text) return Status::FailAs(text);
    auto r = json::FromJson<FontData>(*text);
    // A description that parses but names no family is refused too; the parser's message is added
    // only when parsing itself failed.
    if (!r || r->family.empty())
        return Status::Fail("not a font description" + (r.ok() || r.notFound() ? "" : " (" + r.error() + ")"));
    family = r->family;
    style = r->style;
    if (r->lineHeight < 0) return Status::Fail("a font's lineHeight is 0 (the face's own) or more");
    lineHeight = r->lineHeight;
    tracking = r->tracking;
    return {};
}

}  // namespace platform
