#pragma once
// The game's pictures, drawn from code: dice (the game's die pictures, a colour for each
// level, pips for one to six, numerals above), the board's "cell", the "wall", coins
// "gold", gems "gem", the chests ("chest", "chestSilver", "chestEpic", "chestMagic", each
// also "…Open"), the tower tracks ("damage", "speed", "bullets", "income") and a few
// icons (the settings' "gear" among them), characters by the start of their name ("enemy…", "boss…", "unit…"/"army…",
// "projectile…"/"bullet…"), and for any other name a rounded tile in a colour drawn from
// the name. Each picture is painted once per size into a texture of that size (painted at
// twice the size on a canvas, then smoothed down) and kept while it is in use, the least recently used let go beyond a cap
// of texture memory (a picture that grows as it pops is painted at every size it passes).
// Drawn unturned, a picture is copied as those pixels on the screen's own grid; its painted
// pixels also tell whether it covers all its area, and what middle part it covers wholly.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "board/DiePictures.h"
#include "platform/engine/Math.h"

namespace dw::app {

class TextCache;

class PictureBook {
public:
    PictureBook(SDL_Renderer* renderer, TextCache& text);
    ~PictureBook();
    PictureBook(const PictureBook&) = delete;
    PictureBook& operator=(const PictureBook&) = delete;

    /// Draws the picture over `area` (renderer pixels), turned by `degrees` clockwise and
    /// tinted, leaving out the part of the screen `coveredLater` (whole pixels) when it is
    /// drawn unturned: what is drawn over it there hides it anyway.
    void draw(std::string_view picture, SDL_FRect area, float degrees = 0, engine::Color tint = {}, SDL_Rect coveredLater = {});
    /// The part of the screen (whole pixels) the picture drawn so hides completely; empty when
    /// none (a turned or faded picture, or one without a fully covered middle).
    SDL_Rect hides(std::string_view picture, SDL_FRect area, float degrees = 0, engine::Color tint = {});
    /// The die pictures of the game drawn from now on (the built-in ones until told).
    void showDiceOf(const DiePictures& dice) { dice_ = &dice; }
    /// Lets go of pictures unused for a while; call once a frame.
    void endFrame();
    /// Lets go of every picture (the graphics device was reset and they are lost).
    void forgetTextures();

    static constexpr std::size_t kMostBytes = std::size_t{48} << 20;  ///< of painted textures kept
    std::size_t bytesKept() const { return bytes_; }
    std::size_t picturesKept() const { return painted_.size(); }

    /// The colour a name stands for where no picture is drawn for it.
    static engine::Color colourOf(std::string_view name);
    /// The colour of a die of `level` (counted from 0).
    static engine::Color dieColour(int level);

private:
    struct Painted {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
        int coreInset = 0;                              ///< pixels in from each side within which every pixel is fully covered
        bool opaque() const { return coreInset == 0; }  ///< drawn unfaded, it needs no blending
    };
    void release(Painted& picture);
    const Painted& painted(std::string_view picture, int width, int height);
    /// The texture, null when it cannot be made, and its `coreInset`.
    SDL_Texture* paintSmoothed(std::string_view picture, int width, int height, int& coreInset);
    /// The two textures pictures are painted on (at twice their size) and smoothed down on.
    bool makeCanvas();
    void releaseCanvas();
    /// Paints the picture over `area` of the current target.
    void paint(std::string_view picture, SDL_FRect area);
    void paintDie(int level, SDL_FRect area);

    static inline const DiePictures kBuiltInDice{};
    const DiePictures* dice_ = &kBuiltInDice;
    SDL_Renderer* renderer_;
    TextCache& text_;
    bool canPaintTextures_;
    Uint32 format_;
    std::map<std::string, Painted, std::less<>> painted_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
    SDL_Texture* canvas_ = nullptr;
    SDL_Texture* smoothed_ = nullptr;
};

}  // namespace dw::app
