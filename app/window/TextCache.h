#pragma once
// Text through SDL_ttf in the DejaVu fonts (Latin and Cyrillic). Each line is rasterised
// once per pixel size and kept as a texture while it is in use; a text is laid out in its
// rectangle by the rules of TextLayout.h, aligned left, centre or right. The least recently
// used lines and layouts are let go beyond a cap.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Widgets.h"
#include "window/TextLayout.h"

namespace dw::app {

class TextCache {
public:
    /// Throws FontMissing when a font file cannot be opened.
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Style {
        float pixelSize = 28;
        engine::Color color{255, 255, 255, 255};
        engine::Text::Align align = engine::Text::Align::Center;
        bool bold = false;
        TextKind kind = TextKind::Label;
    };
    /// Draws `text` laid out inside `area` (renderer pixels), vertically centred.
    void draw(std::string_view text, SDL_FRect area, const Style& style);
    /// The pixel size `text` is drawn at in `area` (at most the style's).
    int fittedSize(std::string_view text, SDL_FRect area, const Style& style);
    /// One line's texture, white on transparent, to be tinted; null for an empty line.
    SDL_Texture* line(std::string_view text, int pixelSize, bool bold, int& width, int& height);
    /// Lets go of textures unused for a while; call once a frame.
    void endFrame();
    /// Lets go of every texture (the graphics device was reset and they are lost).
    void forgetTextures();

    static constexpr std::size_t kMostLines = 600;     ///< line textures kept
    static constexpr std::size_t kMostLayouts = 1200;  ///< laid-out texts kept
    static constexpr std::size_t kMostFonts = 24;      ///< fonts kept open (a size and weight each)
    std::size_t linesKept() const { return lines_.size(); }
    std::size_t layoutsKept() const { return layouts_.size(); }
    std::size_t fontsOpen() const { return fonts_.size(); }

private:
    struct LineTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct CachedLayout {
        TextLayout layout;
        std::uint64_t lastUsed = 0;
    };
    const TextLayout& layoutFor(std::string_view text, const Style& style, SDL_FRect area);

    SDL_Renderer* renderer_;
    Fonts fonts_;
    std::map<std::string, LineTexture, std::less<>> lines_;
    std::map<std::string, CachedLayout, std::less<>> layouts_;
    std::uint64_t frame_ = 0;
};

/// `text` laid out as TextCache draws it in `area` (output pixels) with `style`.
TextLayout layOutText(Fonts& fonts, std::string_view text, const TextCache::Style& style, SDL_FRect area);

}  // namespace dw::app
