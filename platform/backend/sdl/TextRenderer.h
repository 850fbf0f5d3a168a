#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace platform {

// Draws interface texts with SDL2_ttf: font families resolved through fontconfig, rich-text
// colour runs, word wrap inside the rectangle, alignment, line and character spacing. Fonts
// are kept per (file, pixel size); rendered strings and laid-out texts in bounded caches.
class TextRenderer {
public:
    static constexpr size_t kMaxStringTextures = 1024;
    static constexpr size_t kMaxLayouts = 512;
    static constexpr const char* kDefaultFamily = "sans-serif";

    TextRenderer(SDL_Renderer* renderer, std::function<void(const std::string&)> report)
        : renderer_(renderer), report_(std::move(report)) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // screen: the text's rectangle in pixels with a top-left origin; scale: canvas units to
    // pixels; tint multiplies every run's colour.
    void Draw(const Text& text, SDL_FRect screen, float scale, Color tint);
    // The pixel size of the text as Draw lays it out in a rectangle of that width: its widest
    // line and the height of its lines (zero for no text or no font).
    Vec2 Extent(const Text& text, float width, float scale);
    // Font file behind a family through fontconfig (empty when fontconfig finds nothing).
    struct FontFile {
        std::string path;
        int index = 0;
    };
    FontFile Resolve(const std::string& family, const std::string& style);

private:
    struct Piece {
        std::string text;
        Color color;
        float x = 0;
        float width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        float lineHeight = 0;
        float fontHeight = 0;
        float characterSpacing = 0;
        uint64_t lastUsed = 0;
        float height() const;
    };
    struct StringTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::list<std::string>::iterator lru;
    };

    TTF_Font* FontFor(const Font* font, int pixelSize);
    const Layout* LaidOut(const Text& text, float width, float scale, TTF_Font*& font);
    const Layout& LayoutFor(const Text& text, TTF_Font* font, int pixelSize, float width);
    float Measure(TTF_Font* font, const std::string& s, float characterSpacing) const;
    const StringTexture* Rendered(TTF_Font* font, int fontKey, const std::string& s);
    void DrawString(TTF_Font* font, const std::string& s, float x, float y, Color c, float characterSpacing);

    SDL_Renderer* renderer_;
    std::function<void(const std::string&)> report_;
    std::map<std::pair<std::string, std::string>, FontFile> families_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::unordered_map<TTF_Font*, int> fontKeys_;
    std::unordered_map<std::string, Layout> layouts_;
    std::unordered_map<std::string, StringTexture> strings_;
    std::list<std::string> stringOrder_;  // most recently used first
    uint64_t drawCount_ = 0;
};

}  // namespace platform
