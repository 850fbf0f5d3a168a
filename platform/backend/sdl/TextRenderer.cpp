/*
 * Lays texts out into coloured pieces on lines and copies them to the renderer as tinted white
 * textures. Draw and Extent both go through LaidOut, which finds the font and then the layout, so
 * measuring and drawing agree. Draw then hands each visible piece to DrawString, which gets its
 * textures from Rendered. Layouts and string textures are evicted when their caches fill, so a
 * pointer into either cache must be used before the next lookup there. Fonts and family matches
 * stay until destruction.
 */
#include "platform/backend/sdl/TextRenderer.h"

#include <fontconfig/fontconfig.h>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <strings.h>

namespace platform {

namespace {

// Length in bytes of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t SequenceLength(unsigned char c) {
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up both yield 1, so malformed text
    // still advances.
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

template <class F>
void ForEachCodepoint(const std::string& s, F&& f) {
    for (size_t i = 0; i < s.size();) {
        // A sequence cut off by the end of the string is clamped: a three-byte lead with one byte
        // after it gives a piece of two.
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        f(std::string_view(s).substr(i, n));
        i += n;
    }
}

Uint8 Channel(float v) { return Uint8(std::lround(Clamp01(v) * 255)); }

}  // namespace

// Must run while the renderer and SDL_ttf are still up, since both own what is released here. A
// font that failed to open is stored as null.
TextRenderer::~TextRenderer() {
    for (auto& [key, s] : strings_) SDL_DestroyTexture(s.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// The answer is remembered per family and style, including an empty one, so matching and its
// reports happen once for each pair.
TextRenderer::FontFile TextRenderer::Resolve(const std::string& family, const std::string& style) {
    auto key = std::make_pair(family, style);
    if (auto it = families_.find(key); it != families_.end()) return it->second;
    FontFile found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // fontconfig expects both substitutions before a match; they add the configured aliases and
    // fill in unset properties.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to the match, so it is copied into found before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<char*>(file);
        // One font file can hold several faces; the index tells which to open.
        FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        // fontconfig always offers something; say so when it is not the family asked for.
        bool exact = family == kDefaultFamily;
        FcChar8* name = nullptr;
        // A font may list several family names, and one that matches without regard to case is
        // enough.
        for (int i = 0; !exact && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            exact = strcasecmp(reinterpret_cast<char*>(name), family.c_str()) == 0;
        if (!exact) report_("font family \"" + family + "\" is not installed; drawing with " + found.path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (found.path.empty()) report_("no font found for family \"" + family + "\"");
    families_.emplace(key, found);
    return found;
}

TTF_Font* TextRenderer::FontFor(const Font* font, int pixelSize) {
    FontFile file = font ? Resolve(font->family, font->style) : Resolve(kDefaultFamily, "Regular");
    if (file.path.empty()) return nullptr;
    // The key uses the resolved file, so two families that lead to the same file and face share an
    // open font at each size.
    auto key = std::make_tuple(file.path, file.index, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!f) report_("cannot open font " + file.path + ": " + TTF_GetError());
    else fontKeys_[f] = int(fontKeys_.size());
    // A null is stored as well, so a broken font is reported once per size and not reopened for
    // each draw.
    fonts_.emplace(key, f);
    return f;
}

// Must advance exactly as DrawString does, or pieces would overlap or drift. With spacing 2, three
// glyphs 10 wide give 36, as the last one is followed by spacing too.
float TextRenderer::Measure(TTF_Font* font, const std::string& s, float characterSpacing) const {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (characterSpacing == 0) {
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return float(w);
    }
    // With added spacing every glyph is placed on its own.
    float total = 0;
    ForEachCodepoint(s, [&](std::string_view g) {
        std::string glyph(g);
        TTF_SizeUTF8(font, glyph.c_str(), &w, &h);
        total += float(w) + characterSpacing;
    });
    return total;
}

// Works in stages: look the key up, split the runs into atoms, fill lines with atoms, then merge
// the atoms into measured pieces. The returned reference holds until a later call evicts the
// layout.
const TextRenderer::Layout& TextRenderer::LayoutFor(const Text& text, TTF_Font* font, int pixelSize, float width) {
    // Spacing is in hundredths of the font size: 5 at 40 pixels adds 2 pixels per glyph.
    float spacing = (text.characterSpacing + (text.font ? text.font->tracking : 0)) / 100.0f * float(pixelSize);
    // An infinite width makes the wrap tests below fail without a separate path.
    float maxWidth = text.wordWrap ? width : INFINITY;
    std::string key = text.text;
    // Whatever changes the layout must be in the key, or a stale one is returned. The width is
    // rounded, so widths within the same pixel share a layout, and -1 stands for no wrapping.
    key += '\x1f' + std::to_string(fontKeys_[font]) + '/' + std::to_string(pixelSize) + '/' +
           std::to_string(std::lround(maxWidth == INFINITY ? -1 : maxWidth)) + '/' + std::to_string(spacing) + '/' +
           std::to_string(text.lineSpacing) + (text.richText ? "r" : "p") +
           std::to_string(text.font ? text.font->lineHeight : 0);
    // Colours are part of the tags, hence of the key, except the text's own colour.
    key += '/' + std::to_string(text.color.r) + std::to_string(text.color.g) + std::to_string(text.color.b) +
           std::to_string(text.color.a);
    // Serves as a clock for eviction: it grows by one per lookup, whether or not the layout is
    // found.
    ++drawCount_;
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        it->second.lastUsed = drawCount_;
        return it->second;
    }
    // Drops the oldest quarter and one more, 129 of 512, so the sort is not repeated for each new
    // text.
    if (layouts_.size() >= kMaxLayouts) {
        std::vector<std::pair<uint64_t, std::string>> ages;
        for (auto& [k, l] : layouts_) ages.emplace_back(l.lastUsed, k);
        std::sort(ages.begin(), ages.end());
        for (size_t i = 0; i < ages.size() / 4 + 1; ++i) layouts_.erase(ages[i].second);
    }

    Layout layout;
    layout.characterSpacing = spacing;
    layout.fontHeight = float(TTF_FontHeight(font));
    // A font's lineHeight is a multiple of the pixel size, and lineSpacing is in hundredths of it:
    // 1.2 and 10 at 40 pixels give 48 + 4 = 52.
    float lineSkip = text.font && text.font->lineHeight > 0 ? text.font->lineHeight * float(pixelSize)
                                                            : float(TTF_FontLineSkip(font));
    layout.lineHeight = lineSkip + text.lineSpacing / 100.0f * float(pixelSize);

    // Words, spaces and line breaks, each of one colour.
    struct Atom {
        std::string text;
        Color color;
        enum Kind { Word, Space, Break } kind;
    };
    std::vector<Atom> atoms;
    // Without rich text the whole string is one run, and any tags show as written.
    std::vector<Text::Run> runs = text.richText ? text.Runs() : std::vector<Text::Run>{{text.text, text.color}};
    for (const auto& run : runs) {
        for (size_t i = 0; i < run.text.size();) {
            char c = run.text[i];
            if (c == '\n') {
                atoms.push_back({"", run.color, Atom::Break});
                ++i;
                continue;
            }
            size_t j = i;
            // Takes the longest stretch that is all spaces or all non-spaces, so "go  now" gives
            // "go", two spaces and "now".
            bool space = c == ' ';
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
            atoms.push_back({run.text.substr(i, j - i), run.color, space ? Atom::Space : Atom::Word});
            i = j;
        }
    }

    // Starting with one line means that a break at the end or two in a row leave empty lines,
    // which still take up height.
    std::vector<std::vector<const Atom*>> lines(1);
    // Lines point into this container, and a deque does not move its elements on push_back as a
    // vector could.
    std::deque<Atom> pieces;  // parts of words broken because they are wider than a line
    float x = 0;
    // Trailing spaces are removed so that they do not shift centred or right-aligned lines.
    auto newLine = [&] {
        while (!lines.back().empty() && lines.back().back()->kind == Atom::Space) lines.back().pop_back();
        lines.emplace_back();
        x = 0;
    };
    for (const Atom& a : atoms) {
        if (a.kind == Atom::Break) {
            newLine();
            continue;
        }
        float w = Measure(font, a.text, spacing);
        if (a.kind == Atom::Space) {
            // Spaces at the start of a line are dropped, and a space does not cause a wrap itself;
            // the next word decides.
            if (!lines.back().empty()) lines.back().push_back(&a), x += w;
            continue;
        }
        // With 100 available, a word of 40 at x = 70 moves down. The x > 0 test keeps a wide first
        // word from leaving an empty line above it.
        if (x > 0 && x + w > maxWidth) newLine();
        if (w <= maxWidth) {
            lines.back().push_back(&a);
            x += w;
            continue;
        }
        // A word longer than the line: break it between characters.
        std::string part;
        // x is 0 here, because a word this wide has just been moved to a fresh line.
        ForEachCodepoint(a.text, [&](std::string_view g) {
            std::string more = part + std::string(g);
            // The first character is accepted whatever its width, so each line gets at least one
            // even in a very narrow rectangle.
            if (!part.empty() && x + Measure(font, more, spacing) > maxWidth) {
                pieces.push_back({part, a.color, Atom::Word});
                lines.back().push_back(&pieces.back());
                newLine();
                part = std::string(g);
            } else {
                part = more;
            }
        });
        // The remainder stays on the open line and moves x, so following words can share that
        // line.
        if (!part.empty()) {
            pieces.push_back({part, a.color, Atom::Word});
            lines.back().push_back(&pieces.back());
            x += Measure(font, part, spacing);
        }
    }
    while (!lines.back().empty() && lines.back().back()->kind == Atom::Space) lines.back().pop_back();

    // Neighbouring atoms of one colour become one piece, measured whole so kerning holds.
    for (const auto& atomsOfLine : lines) {
        Line line;
        for (const Atom* a : atomsOfLine) {
            if (!line.pieces.empty() && line.pieces.back().color == a->color) line.pieces.back().text += a->text;
            else line.pieces.push_back({a->text, a->color});
        }
        for (Piece& p : line.pieces) {
            // Offsets are relative to the line's start; Draw adds the alignment later, which lets
            // one layout serve any position.
            p.x = line.width;
            p.width = Measure(font, p.text, spacing);
            line.width += p.width;
        }
        layout.lines.push_back(std::move(line));
    }
    layout.lastUsed = drawCount_;
    return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

// The pointer is good until a later call evicts the entry, so DrawString copies the texture at
// once.
const TextRenderer::StringTexture* TextRenderer::Rendered(TTF_Font* font, int fontKey, const std::string& s) {
    std::string key = std::to_string(fontKey) + '\x1f' + s;
    if (auto it = strings_.find(key); it != strings_.end()) {
        // Splicing moves the list node itself, so the stored iterator remains valid.
        stringOrder_.splice(stringOrder_.begin(), stringOrder_, it->second.lru);
        return &it->second;
    }
    // Drawn white once and tinted when copied, so one texture serves every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    StringTexture entry{texture, surface->w, surface->h, {}};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Makes room before inserting. The map and the order list must lose and gain entries together,
    // as each eviction looks up the list's last key in the map.
    while (strings_.size() >= kMaxStringTextures) {
        auto old = strings_.find(stringOrder_.back());
        SDL_DestroyTexture(old->second.texture);
        strings_.erase(old);
        stringOrder_.pop_back();
    }
    stringOrder_.push_front(key);
    entry.lru = stringOrder_.begin();
    return &strings_.emplace(std::move(key), entry).first->second;
}

void TextRenderer::DrawString(TTF_Font* font, const std::string& s, float x, float y, Color c, float spacing) {
    int fontKey = fontKeys_[font];
    auto copy = [&](const StringTexture& t, float at) {
        // The texture is shared between colours, so both modulations are set before each copy.
        SDL_SetTextureColorMod(t.texture, Channel(c.r), Channel(c.g), Channel(c.b));
        SDL_SetTextureAlphaMod(t.texture, Channel(c.a));
        SDL_FRect dst{at, y, float(t.width), float(t.height)};
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
    };
    // Without spacing the string is one texture, which keeps the font's kerning.
    if (spacing == 0) {
        if (const StringTexture* t = Rendered(font, fontKey, s)) copy(*t, x);
        return;
    }
    ForEachCodepoint(s, [&](std::string_view g) {
        std::string glyph(g);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, glyph.c_str(), &w, &h);
        // A space needs no texture but still advances x.
        if (glyph != " ")
            if (const StringTexture* t = Rendered(font, fontKey, glyph)) copy(*t, x);
        x += float(w) + spacing;
    });
}

float TextRenderer::Layout::height() const {
    // The last line counts its glyph height, not a full advance: three lines with 52 and 46 give 2
    // * 52 + 46 = 150.
    return lines.empty() ? 0 : float(lines.size() - 1) * lineHeight + fontHeight;
}

const TextRenderer::Layout* TextRenderer::LaidOut(const Text& text, float width, float scale, TTF_Font*& font) {
    if (text.text.empty()) return nullptr;
    // A small scale could round to 0, so the size is held at 1 or more; 24 at scale 1.5 gives 36.
    int pixelSize = std::max(1, int(std::lround(text.fontSize * scale)));
    // font is left untouched for an empty text, so callers start it at null.
    font = FontFor(text.font, pixelSize);
    return font ? &LayoutFor(text, font, pixelSize, width) : nullptr;
}

Vec2 TextRenderer::Extent(const Text& text, float width, float scale) {
    TTF_Font* font = nullptr;
    const Layout* layout = LaidOut(text, width, scale, font);
    if (!layout) return {0, 0};
    float widest = 0;
    for (const Line& line : layout->lines) widest = std::max(widest, line.width);
    return {widest, layout->height()};
}

void TextRenderer::Draw(const Text& text, SDL_FRect rect, float scale, Color tint) {
    TTF_Font* font = nullptr;
    const Layout* laidOut = LaidOut(text, rect.w, scale, font);
    if (!laidOut) return;
    const Layout& layout = *laidOut;
    float total = layout.height();
    // An alignment of 5 gives column 2 and row 1, right and middle.
    int column = int(text.alignment) % 3, row = int(text.alignment) / 3;  // 0 left/top .. 2 right/bottom
    // A text taller than its rectangle gets a negative offset here when centred and overflows
    // equally above and below.
    float y = rect.y + (row == 0 ? 0 : row == 1 ? (rect.h - total) / 2 : rect.h - total);
    for (const Line& line : layout.lines) {
        float x = rect.x + (column == 0 ? 0 : column == 1 ? (rect.w - line.width) / 2 : rect.w - line.width);
        for (const Piece& p : line.pieces) {
            // Tint is applied here rather than in the layout, so a fading text keeps using the
            // same cached one.
            Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
            // Whole-pixel positions keep the glyphs sharp, since their textures are copied at
            // their own size.
            if (c.a > 0) DrawString(font, p.text, std::round(x + p.x), std::round(y), c, layout.characterSpacing);
        }
        y += layout.lineHeight;
    }
}

}  // namespace platform
