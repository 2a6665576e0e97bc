#pragma once
// Text through SDL_ttf in the DejaVu fonts (Latin and Cyrillic). Each line is rasterised
// once per pixel size and kept as a texture while it is in use, the least recently used let
// go beyond a cap (as are layouts and the fonts open at each size); a text is laid out in its
// rectangle: broken at words onto lines, shrunk until it fits, aligned left, centre or right.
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

namespace dw::app {

inline const std::filesystem::path kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// The DejaVu fonts are not installed; the message names the file and the Debian package.
struct FontMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
    };
    /// Draws `text` laid out inside `area` (renderer pixels), vertically centred.
    void draw(std::string_view text, SDL_FRect area, const Style& style);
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
    struct Layout {
        int pixelSize = 0;
        int lineSkip = 0;
        std::vector<std::string> lines;
    };
    struct LineTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct CachedLayout {
        Layout layout;
        std::uint64_t lastUsed = 0;
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* font(int pixelSize, bool bold);
    const Layout& layoutFor(std::string_view text, int pixelSize, bool bold, int width, int height);
    Layout layOut(std::string_view text, int pixelSize, bool bold, int width);
    /// The text on one line at the largest size down to three quarters of `pixelSize` that fits; no lines when none does.
    Layout oneLineFitting(std::string_view text, int pixelSize, bool bold, int width, int height);
    int lineWidth(TTF_Font* font, const std::string& line);

    SDL_Renderer* renderer_;
    bool startedTtf_ = false;
    std::map<std::pair<int, bool>, OpenFont> fonts_;
    std::map<std::string, LineTexture, std::less<>> lines_;
    std::map<std::string, CachedLayout, std::less<>> layouts_;
    std::uint64_t frame_ = 0;
};

}  // namespace dw::app
