/*
 * Turns a picture's name and area into pixels on the screen. draw asks painted for a cached
 * texture of the area's rounded-up size; on a miss, paintSmoothed runs paint, which picks a
 * painter by name, over enlarged tiles and shrinks them into the texture. hides uses the same
 * cache to tell which part of the screen a picture covers fully, a rectangle draw can leave out of
 * pictures beneath. Where no texture can be had, draw paints straight onto the renderer. endFrame
 * has to run between frames: it counts them and frees textures by age and total size.
 */
#include "window/PictureBook.h"

#include "window/NameHash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "board/DiePictures.h"
#include "window/FightPictures.h"
#include "window/LeastRecentlyUsed.h"
#include "window/Paint.h"
#include "window/TextCache.h"

namespace dw::app {

using engine::Color;

namespace {
// The tile code relies on a factor of exactly 2: linear sampling at half size then falls in the
// middle of each 2 × 2 block and weighs its four pixels equally.
constexpr int kSupersample = 2;
// Longest side of a cached texture. A larger picture is painted at this limit and stretched when
// drawn, and hides claims no covered part for it.
constexpr int kLargestTexture = 2048;
// An entry goes at the first sweep that finds it unused for more than this many frames. With a
// sweep every 60 frames, that is 121 to 180 frames after its last use.
constexpr std::uint64_t kKeepFrames = 120;
constexpr std::uint64_t kSweepEvery = 60;
constexpr int kTile = 256;  ///< pixels a side of the part of a picture painted at once
constexpr float kPi = std::numbers::pi_v<float>;

// The hue is in degrees and must not be negative, as fmod keeps the sign; saturation and value run
// from 0 to 1. Each sixth of the colour circle gives c to its strongest channel and x to the
// second, and m lifts all three. Hue 90, saturation 0.5, value 0.8: c = 0.4, h = 1.5, x = 0.2, m =
// 0.4, so red 0.6, green 0.8, blue 0.4, or (153, 204, 102).
Color fromHsv(float hue, float saturation, float value) {
    float c = value * saturation;
    float h = std::fmod(hue, 360.0f) / 60.0f;
    float x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (h < 1) r = c, g = x;
    else if (h < 2) r = x, g = c;
    else if (h < 3) g = c, b = x;
    else if (h < 4) g = x, b = c;
    else if (h < 5) r = x, b = c;
    else r = c, b = x;
    float m = value - c;
    auto channel = [m](float v) { return static_cast<unsigned char>(std::lround((v + m) * 255)); };
    return {channel(r), channel(g), channel(b), 255};
}

// The weights add up to 1, so the result stays on the channels' scale of 0 to 255; paintDie
// compares it with 150 to choose a dark or a light mark.
float brightness(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

/// Points and rectangles given as shares of the picture's area.
struct Frame {
    // May start at negative coordinates: while a tile is painted, the picture's corner lies
    // outside the canvas.
    SDL_FRect area;
    SDL_FPoint at(float u, float v) const { return {area.x + u * area.w, area.y + v * area.h}; }
    SDL_FRect part(float u, float v, float w, float h) const {
        return {area.x + u * area.w, area.y + v * area.h, w * area.w, h * area.h};
    }
    // Based on the shorter side, so circles and corner radii keep their shape when the area is
    // stretched: size(0.5f) in 200 × 100 is 50.
    float size(float share) const { return share * std::min(area.w, area.h); }
};

void paintCell(SDL_Renderer* r, const Frame& f) {
    paint::roundedRect(r, f.area, f.size(0.14f), {54, 61, 84, 255});
    paint::roundedRect(r, f.part(0.06f, 0.06f, 0.88f, 0.88f), f.size(0.11f), {40, 45, 63, 255});
}

void paintWall(SDL_Renderer* r, const Frame& f) {
    paint::rect(r, f.area, {96, 84, 78, 255});  // mortar
    // Two rows fill the height unless the limits step in: a wall 64 high gets bricks of 32 × 70.4,
    // one 100 high gets bricks of 40 and a third row cut off at the bottom edge.
    float brickHeight = std::clamp(f.area.h / 2, 6.0f, 40.0f);
    float brickWidth = brickHeight * 2.2f;
    float gap = std::max(1.0f, brickHeight * 0.12f);
    int row = 0;
    for (float y = f.area.y; y < f.area.y + f.area.h; y += brickHeight, ++row) {
        // Odd rows begin half a brick further left, outside the area, to stagger the joints; the
        // limits on left and right below trim what sticks out.
        float start = f.area.x - (row % 2 ? brickWidth / 2 : 0);
        int column = 0;
        for (float x = start; x < f.area.x + f.area.w; x += brickWidth, ++column) {
            float left = std::max(x + gap / 2, f.area.x);
            float right = std::min(x + brickWidth - gap / 2, f.area.x + f.area.w);
            float bottom = std::min(y + brickHeight - gap / 2, f.area.y + f.area.h);
            // A tone from 0.88 to 1.11 taken from the brick's place, so row 1, column 2 hashes
            // "33". It has to be the same at every painting: the wall is painted anew for each
            // tile, and a brick crossing two tiles would otherwise change colour at the seam.
            float tone = 0.88f + static_cast<float>(nameHash(std::to_string(row * 31 + column)) % 24u) / 100.0f;
            paint::rect(r, {left, y + gap / 2, right - left, bottom - y - gap / 2}, paint::shade({172, 88, 62, 255}, tone));
        }
    }
    paint::rect(r, {f.area.x, f.area.y, f.area.w, std::max(2.0f, brickHeight * 0.2f)}, {205, 190, 175, 255});
}

// Discs from large to small, each hiding the middle of the one before, leave the coin's rings; the
// last is a highlight towards the upper left.
void paintCoin(SDL_Renderer* r, const Frame& f) {
    SDL_FPoint centre = f.at(0.5f, 0.5f);
    paint::circle(r, centre, f.size(0.48f), {196, 140, 24, 255});
    paint::circle(r, centre, f.size(0.40f), {250, 204, 60, 255});
    paint::circle(r, centre, f.size(0.29f), {222, 170, 40, 255});
    paint::circle(r, centre, f.size(0.23f), {252, 214, 84, 255});
    paint::circle(r, f.at(0.36f, 0.34f), f.size(0.07f), {255, 246, 200, 255});
}

void paintGem(SDL_Renderer* r, const Frame& f) {
    std::vector<SDL_FPoint> outline = {f.at(0.26f, 0.16f), f.at(0.74f, 0.16f), f.at(0.96f, 0.40f), f.at(0.5f, 0.94f),
                                       f.at(0.04f, 0.40f)};
    // The fan fills the whole outline first; the two triangles after it tint the top and the lower
    // left as facets.
    paint::fan(r, f.at(0.5f, 0.45f), outline, {48, 190, 226, 255});
    paint::triangles(r, {f.at(0.26f, 0.16f), f.at(0.74f, 0.16f), f.at(0.5f, 0.40f)}, {150, 236, 255, 255});
    paint::triangles(r, {f.at(0.04f, 0.40f), f.at(0.5f, 0.40f), f.at(0.5f, 0.94f)}, {30, 140, 190, 255});
}

std::vector<SDL_FPoint> starOutline(const Frame& f, float outer, float inner) {
    std::vector<SDL_FPoint> outline;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36° apart, starting straight up and alternating between the two radii.
        float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        float radius = i % 2 ? inner : outer;
        // The centre sits at 0.53 of the height because a five-pointed star reaches less far down
        // than up: with an outer share of 0.5 in a square, it spans about 0.03 to 0.93.
        outline.push_back({f.area.x + f.area.w / 2 + f.size(radius) * std::cos(angle),
                           f.area.y + f.area.h * 0.53f + f.size(radius) * std::sin(angle)});
    }
    return outline;
}

void paintStar(SDL_Renderer* r, const Frame& f) {
    // Must be the same centre as in starOutline, since the fan needs a point from which the whole
    // outline can be seen.
    SDL_FPoint centre{f.area.x + f.area.w / 2, f.area.y + f.area.h * 0.53f};
    paint::fan(r, centre, starOutline(f, 0.5f, 0.22f), {214, 150, 20, 255});
    paint::fan(r, centre, starOutline(f, 0.4f, 0.17f), {255, 212, 60, 255});
}

/// A cog of eight teeth with a hole in its middle: the settings.
void paintGear(SDL_Renderer* r, const Frame& f) {
    constexpr int kTeeth = 8;
    const SDL_FPoint centre = f.at(0.5f, 0.5f);
    const float outer = f.size(0.5f), inner = f.size(0.36f), half = kPi / kTeeth;
    std::vector<SDL_FPoint> outline;
    auto point = [&](float angle, float radius) { outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}); };
    // Each tooth takes 45° of the circle: tooth 1, centred on 45°, has its feet at 22.5° and 67.5°
    // and its outer corners at 33.75° and 56.25°. Its last foot coincides with the next tooth's
    // first, which closes the outline without gaps.
    for (int i = 0; i < kTeeth; ++i) {
        const float angle = static_cast<float>(i) * 2 * half;
        point(angle - half, inner);
        point(angle - half * 0.5f, outer);
        point(angle + half * 0.5f, outer);
        point(angle + half, inner);
    }
    paint::fan(r, centre, outline, {196, 202, 220, 255});
    // The hole is a dark disc laid on top, not a transparent opening, so it keeps this colour on
    // whatever background.
    paint::circle(r, centre, f.size(0.15f), {44, 50, 76, 255});
}

void paintEnergy(SDL_Renderer* r, const Frame& f) {
    // The second triangle is the first turned half round the picture's middle; they overlap
    // between 0.44 and 0.56 of the height to form the bolt.
    paint::triangles(r, {f.at(0.62f, 0.02f), f.at(0.18f, 0.56f), f.at(0.52f, 0.56f), f.at(0.48f, 0.44f), f.at(0.82f, 0.44f), f.at(0.38f, 0.98f)},
                     {255, 200, 40, 255});
}

void paintHeart(SDL_Renderer* r, const Frame& f) {
    Color red{226, 54, 74, 255};
    paint::circle(r, f.at(0.3f, 0.36f), f.size(0.23f), red);
    paint::circle(r, f.at(0.7f, 0.36f), f.size(0.23f), red);
    paint::triangles(r, {f.at(0.08f, 0.44f), f.at(0.92f, 0.44f), f.at(0.5f, 0.92f)}, red);
}

/// The colours of a chest: "chest" (wood), "chestSilver", "chestEpic", "chestMagic".
struct ChestColours {
    Color body, lid, band, lock;
};
// Matching by prefix lets an open chest share its closed form's colours: "chestSilverOpen" is
// silver. Other names, "chestOpen" among them, get wood.
ChestColours chestColours(std::string_view picture) {
    if (startsWith(picture, "chestSilver")) return {{112, 120, 134, 255}, {152, 160, 174, 255}, {232, 236, 244, 255}, {70, 76, 90, 255}};
    if (startsWith(picture, "chestEpic")) return {{92, 48, 146, 255}, {128, 76, 188, 255}, {236, 190, 60, 255}, {60, 26, 96, 255}};
    if (startsWith(picture, "chestMagic")) return {{24, 104, 116, 255}, {40, 156, 166, 255}, {255, 222, 96, 255}, {14, 64, 72, 255}};
    return {{132, 78, 36, 255}, {168, 102, 50, 255}, {236, 190, 60, 255}, {110, 70, 20, 255}};
}

/// A chest, closed, or with its lid raised over a glowing inside when the name ends in "Open".
void paintChest(SDL_Renderer* r, const Frame& f, std::string_view picture) {
    ChestColours c = chestColours(picture);
    // The length is checked first because size() - 4 would wrap round for a shorter name and
    // substr would throw.
    bool open = picture.size() >= 4 && picture.substr(picture.size() - 4) == "Open";
    if (open) {
        // The glow goes down first, so that the lid and, further on, the body cover its upper and
        // lower parts and it shows only in the opening.
        paint::circle(r, f.at(0.5f, 0.36f), f.size(0.42f), {255, 214, 100, 170});
        paint::circle(r, f.at(0.5f, 0.38f), f.size(0.28f), {255, 244, 190, 255});
        paint::roundedRect(r, f.part(0.06f, 0.0f, 0.88f, 0.2f), f.size(0.1f), c.lid);
        paint::rect(r, f.part(0.43f, 0.0f, 0.14f, 0.2f), c.band);
        paint::rect(r, f.part(0.1f, 0.3f, 0.8f, 0.1f), {48, 28, 14, 255});
    } else {
        paint::roundedRect(r, f.part(0.06f, 0.14f, 0.88f, 0.28f), f.size(0.1f), c.lid);
    }
    // The body overlaps a closed lid, which reaches down to 0.42, and so hides the lid's rounded
    // lower corners.
    paint::roundedRect(r, f.part(0.06f, 0.36f, 0.88f, 0.56f), f.size(0.06f), c.body);
    // The upright band ends at 0.92 with the body in both cases, but starts at the lid's top when
    // closed and at the body's top when open; the raised lid has its own piece.
    paint::rect(r, f.part(0.43f, open ? 0.36f : 0.14f, 0.14f, open ? 0.56f : 0.78f), c.band);
    paint::rect(r, f.part(0.06f, 0.40f, 0.88f, 0.06f), c.band);
    paint::circle(r, f.at(0.5f, 0.5f), f.size(0.08f), c.lock);
    if (startsWith(picture, "chestMagic"))
        for (SDL_FPoint spark : {SDL_FPoint{0.16f, 0.62f}, SDL_FPoint{0.8f, 0.7f}, SDL_FPoint{0.3f, 0.82f}})
            paint::circle(r, f.at(spark.x, spark.y), f.size(0.035f), {255, 250, 210, 255});
}

/// A sword: the damage of the tower's shots.
void paintSword(SDL_Renderer* r, const Frame& f) {
    paint::triangles(r, {f.at(0.43f, 0.14f), f.at(0.57f, 0.14f), f.at(0.5f, 0.02f)}, {226, 232, 240, 255});
    paint::rect(r, f.part(0.43f, 0.14f, 0.14f, 0.54f), {206, 214, 226, 255});
    paint::rect(r, f.part(0.49f, 0.14f, 0.04f, 0.54f), {240, 244, 250, 255});
    paint::roundedRect(r, f.part(0.24f, 0.66f, 0.52f, 0.08f), f.size(0.03f), {236, 190, 60, 255});
    paint::rect(r, f.part(0.45f, 0.74f, 0.1f, 0.16f), {120, 70, 34, 255});
    paint::circle(r, f.at(0.5f, 0.93f), f.size(0.06f), {236, 190, 60, 255});
}

/// Three rounds side by side: projectiles per shot.
void paintRounds(SDL_Renderer* r, const Frame& f) {
    for (int i = 0; i < 3; ++i) {
        float u = 0.14f + 0.26f * static_cast<float>(i);
        paint::circle(r, f.at(u + 0.1f, 0.34f), f.size(0.1f), {200, 112, 60, 255});
        // The case covers the lower half of the disc, leaving a rounded tip. Rounds start at 0.14,
        // 0.40 and 0.66, so the row ends at 0.86 and is centred.
        paint::rect(r, f.part(u, 0.34f, 0.2f, 0.56f), {222, 180, 64, 255});
        paint::rect(r, f.part(u, 0.82f, 0.2f, 0.08f), {176, 136, 40, 255});
    }
}

/// A stopwatch: the time between the tower's shots.
void paintStopwatch(SDL_Renderer* r, const Frame& f) {
    paint::rect(r, f.part(0.42f, 0.04f, 0.16f, 0.12f), {170, 176, 190, 255});
    paint::circle(r, f.at(0.5f, 0.56f), f.size(0.42f), {170, 176, 190, 255});
    paint::circle(r, f.at(0.5f, 0.56f), f.size(0.34f), {250, 250, 246, 255});
    paint::triangles(r, {f.at(0.47f, 0.58f), f.at(0.53f, 0.58f), f.at(0.66f, 0.32f)}, {220, 60, 60, 255});
    paint::circle(r, f.at(0.5f, 0.57f), f.size(0.05f), {40, 40, 50, 255});
}

/// A coin with a rising arrow: the gold earned while away.
void paintIncome(SDL_Renderer* r, const Frame& f) {
    // Painters work in shares of their frame, so the coin can be reused in the lower left four
    // fifths, leaving the upper right for the arrow.
    Frame coin{f.part(0.0f, 0.2f, 0.8f, 0.8f)};
    paintCoin(r, coin);
    paint::triangles(r, {f.at(0.58f, 0.3f), f.at(0.98f, 0.3f), f.at(0.78f, 0.02f)}, {70, 200, 90, 255});
    paint::rect(r, f.part(0.72f, 0.3f, 0.12f, 0.26f), {70, 200, 90, 255});
}

void paintCard(SDL_Renderer* r, const Frame& f) {
    paint::roundedRect(r, f.part(0.14f, 0.04f, 0.72f, 0.92f), f.size(0.1f), {240, 238, 228, 255});
    paint::roundedRect(r, f.part(0.2f, 0.1f, 0.6f, 0.8f), f.size(0.07f), {86, 110, 200, 255});
    paint::circle(r, f.at(0.5f, 0.5f), f.size(0.14f), {240, 238, 228, 255});
}

void paintCreature(SDL_Renderer* r, const Frame& f, Color body, bool boss) {
    // Horns come before the body, whose discs hide their roots; the brows further down come after
    // the eyes to cut across them.
    if (boss) {
        Color horn{236, 226, 204, 255};
        paint::triangles(r, {f.at(0.14f, 0.34f), f.at(0.24f, 0.0f), f.at(0.4f, 0.2f), f.at(0.86f, 0.34f), f.at(0.76f, 0.0f), f.at(0.6f, 0.2f)},
                         horn);
    }
    paint::circle(r, f.at(0.5f, 0.56f), f.size(0.42f), paint::shade(body, 0.7f));
    paint::circle(r, f.at(0.5f, 0.54f), f.size(0.39f), body);
    Color white{250, 250, 250, 255}, pupil{20, 20, 28, 255};
    for (float u : {0.36f, 0.64f}) {
        paint::circle(r, f.at(u, 0.46f), f.size(0.11f), white);
        paint::circle(r, f.at(u + 0.02f, 0.48f), f.size(0.05f), pupil);
    }
    if (boss)
        paint::triangles(r, {f.at(0.24f, 0.3f), f.at(0.46f, 0.38f), f.at(0.26f, 0.36f), f.at(0.76f, 0.3f), f.at(0.54f, 0.38f), f.at(0.74f, 0.36f)},
                         pupil);
    paint::roundedRect(r, f.part(0.36f, 0.66f, 0.28f, 0.08f), f.size(0.04f), {60, 20, 30, 255});
}

// Used for "army" names and for "unit" alone: paintFightPicture takes longer names beginning with
// "unit" before they get here.
void paintUnit(SDL_Renderer* r, const Frame& f, Color colour) {
    std::vector<SDL_FPoint> shield = {f.at(0.14f, 0.08f), f.at(0.86f, 0.08f), f.at(0.86f, 0.5f), f.at(0.5f, 0.96f),
                                      f.at(0.14f, 0.5f)};
    paint::fan(r, f.at(0.5f, 0.45f), shield, paint::shade(colour, 0.65f));
    std::vector<SDL_FPoint> inner = {f.at(0.22f, 0.15f), f.at(0.78f, 0.15f), f.at(0.78f, 0.48f), f.at(0.5f, 0.86f),
                                     f.at(0.22f, 0.48f)};
    paint::fan(r, f.at(0.5f, 0.45f), inner, colour);
    paint::rect(r, f.part(0.45f, 0.22f, 0.1f, 0.52f), {245, 240, 220, 255});
    paint::rect(r, f.part(0.3f, 0.36f, 0.4f, 0.1f), {245, 240, 220, 255});
}

void paintProjectile(SDL_Renderer* r, const Frame& f, Color glow = {255, 190, 70, 255}) {
    paint::circle(r, f.at(0.5f, 0.5f), f.size(0.5f), {glow.r, glow.g, glow.b, 110});
    // shade limits channels at 255, so brightening the default glow leaves its red at 255 instead
    // of wrapping round.
    paint::circle(r, f.at(0.5f, 0.5f), f.size(0.34f), paint::shade(glow, 1.15f));
    paint::circle(r, f.at(0.5f, 0.5f), f.size(0.16f), {255, 255, 240, 255});
}

// The fallback for names no painter knows; its colour comes from the name, so different unknown
// pictures can usually be told apart.
void paintTile(SDL_Renderer* r, const Frame& f, Color colour) {
    paint::roundedRect(r, f.area, f.size(0.18f), paint::shade(colour, 0.7f));
    paint::roundedRect(r, f.part(0.08f, 0.08f, 0.84f, 0.84f), f.size(0.14f), colour);
}

/// The renderer's own pixel format with alpha, so drawing a picture needs no conversion.
Uint32 textureFormatOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The first listed format with alpha wins. Formats named by a four-letter code, such as those
    // for video, are passed over because they don't hold one plain value per pixel.
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) && !SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]))
                return info.texture_formats[i];
    // Reached when the query fails or lists no suitable format.
    return SDL_PIXELFORMAT_ARGB8888;
}

// Gives 0 for a format whose pixels don't fill 32 bits or that has no alpha, which tells
// paintSmoothed that it can't check coverage in its buffer of Uint32.
Uint32 alphaMaskOf(Uint32 format) {
    int bits = 0;
    Uint32 red = 0, green = 0, blue = 0, alpha = 0;
    return SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha) == SDL_TRUE && bits == 32 ? alpha : 0;
}

/// How far in from the picture's nearest side (of `width` × `height`) its uncovered pixels
/// of the tile read back (rows of kTile) reach: 0 when every pixel is covered.
int uncoveredDepth(const std::vector<Uint32>& pixels, SDL_Rect tile, int width, int height, Uint32 alpha) {
    int depth = 0;
    for (int y = 0; y < tile.h; ++y)
        for (int x = 0; x < tile.w; ++x) {
            // Rows are kTile apart even when the tile is narrower. A pixel counts as covered only
            // at full alpha, so soft edges and glows count as uncovered.
            if ((pixels[static_cast<std::size_t>(y) * kTile + static_cast<std::size_t>(x)] & alpha) == alpha) continue;
            const int px = tile.x + x, py = tile.y + y;
            // One more than the distance to the nearest side, so that cutting this depth off every
            // side removes the pixel: at (2, 5) in a 10 × 10 picture the distance is 2 and the
            // depth 3.
            depth = std::max(depth, 1 + std::min({px, width - 1 - px, py, height - 1 - py}));
        }
    return depth;
}

/// Where a picture painted `width` × `height` for `area` lands: its own pixels, centred on the
/// area's centre and lined up with the screen's.
SDL_Rect onScreen(SDL_FRect area, int width, int height) {
    // draw and hides both place pictures through this function, so a rectangle reported as covered
    // matches the pixels drawn. An area at 10.3, 20.5 wide, painted 21 wide, starts at 10.05,
    // rounded to 10.
    return {static_cast<int>(std::lround(area.x + (area.w - static_cast<float>(width)) / 2)),
            static_cast<int>(std::lround(area.y + (area.h - static_cast<float>(height)) / 2)), width, height};
}

// False once painted has limited a side, when texture pixels no longer match screen pixels one to
// one.
bool paintedAtDrawnSize(int width, int height) { return width <= kLargestTexture && height <= kLargestTexture; }

/// Copies the texture's own pixels to `at` but for the part `hole` of the screen: the bands
/// above and below the hole, and beside it.
void copyLeavingOut(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Rect at, SDL_Rect hole) {
    SDL_Rect hidden;
    // An empty hole, or one beside the picture, hides nothing, and the whole texture is copied.
    if (SDL_IntersectRect(&at, &hole, &hidden) != SDL_TRUE) {
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        return;
    }
    const int right = at.x + at.w, bottom = at.y + at.h, holeRight = hidden.x + hidden.w, holeBottom = hidden.y + hidden.h;
    // The bands above and below take the full width and those beside only the hole's height, so no
    // pixel is copied twice, which would show in translucent pictures. For a picture of 100 × 100
    // at the origin and a hole of 50 × 40 at (20, 30): 100 × 30 above and below, 20 × 40 on the
    // left, 30 × 40 on the right.
    for (SDL_Rect part : {SDL_Rect{at.x, at.y, at.w, hidden.y - at.y}, SDL_Rect{at.x, holeBottom, at.w, bottom - holeBottom},
                          SDL_Rect{at.x, hidden.y, hidden.x - at.x, hidden.h}, SDL_Rect{holeRight, hidden.y, right - holeRight, hidden.h}}) {
        // A hole that reaches a side of the picture leaves no band there.
        if (part.w <= 0 || part.h <= 0) continue;
        // The same part counted from the texture's own corner; this holds only while the texture
        // is as large as `at`.
        const SDL_Rect source{part.x - at.x, part.y - at.y, part.w, part.h};
        SDL_RenderCopy(renderer, texture, &source, &part);
    }
}

/// Where the pips of a face showing `value` (1 to 6) stand, as shares of the face.
std::vector<SDL_FPoint> pipsOf(int value) {
    constexpr float a = 0.27f, m = 0.5f, z = 0.73f;
    switch (value) {
        case 1: return {{m, m}};
        case 2: return {{a, a}, {z, z}};
        case 3: return {{a, a}, {m, m}, {z, z}};
        case 4: return {{a, a}, {z, a}, {a, z}, {z, z}};
        case 5: return {{a, a}, {z, a}, {m, m}, {a, z}, {z, z}};
        default: return {{a, a}, {z, a}, {a, m}, {z, m}, {a, z}, {z, z}};
    }
}
}  // namespace

PictureBook::PictureBook(SDL_Renderer* renderer, TextCache& text)
    : renderer_(renderer),
      text_(text),
      canPaintTextures_(SDL_RenderTargetSupported(renderer) == SDL_TRUE),
      format_(textureFormatOf(renderer)) {}

// Has to run while the renderer still exists, since SDL destroys a renderer's textures along with
// it.
PictureBook::~PictureBook() {
    for (auto& [k, p] : painted_) SDL_DestroyTexture(p.texture);
    releaseCanvas();
}

Color PictureBook::colourOf(std::string_view name) {
    std::uint32_t h = nameHash(name);
    // The hue comes from the hash modulo 360 and the saturation, 0.50 to 0.79, from its higher
    // bits, so names of equal hue can still differ; the fixed value keeps the colours bright.
    return fromHsv(static_cast<float>(h % 360u), 0.5f + static_cast<float>((h >> 9) % 30u) / 100.0f, 0.85f);
}

Color PictureBook::dieColour(int level) {
    static constexpr std::array<Color, 12> kColours = {{{236, 234, 224, 255},
                                                        {84, 190, 92, 255},
                                                        {70, 132, 232, 255},
                                                        {152, 92, 222, 255},
                                                        {242, 152, 48, 255},
                                                        {222, 62, 62, 255},
                                                        {40, 200, 210, 255},
                                                        {240, 112, 182, 255},
                                                        {232, 190, 40, 255},
                                                        {22, 140, 120, 255},
                                                        {160, 22, 62, 255},
                                                        {58, 40, 92, 255}}};
    // A negative level cast to size_t would pick an arbitrary entry, so it gets a colour of its
    // own instead.
    if (level < 0) return colourOf("die");
    // Levels past the table start over: level 12 has level 0's colour, level 14 that of level 2.
    return kColours[static_cast<size_t>(level) % kColours.size()];
}

void PictureBook::paintDie(int level, SDL_FRect area) {
    Frame f{area};
    Color body = dieColour(level);
    // The first colour has a brightness of about 233 and gets dark pips; the blue of level 2,
    // about 125, gets light ones.
    Color mark = brightness(body) > 150 ? Color{34, 34, 44, 255} : Color{250, 250, 250, 255};
    if (level == dice_->highestLevel()) mark = {255, 214, 70, 255};  // the top die in gold
    // The darker shape reaches down to 0.99 of the height and the body only to 0.92, so a strip of
    // it shows as the die's lower edge.
    paint::roundedRect(renderer_, f.part(0.03f, 0.07f, 0.94f, 0.92f), f.size(0.2f), paint::shade(body, 0.55f));
    paint::roundedRect(renderer_, f.part(0.03f, 0.02f, 0.94f, 0.9f), f.size(0.2f), body);
    paint::roundedRect(renderer_, f.part(0.11f, 0.08f, 0.78f, 0.74f), f.size(0.15f), paint::shade(body, 1.08f));
    // Pips are placed on the body's rectangle, not on the whole area, to stay centred on what
    // looks like the face.
    Frame face{f.part(0.03f, 0.02f, 0.94f, 0.9f)};
    // Levels count from 0, faces from 1.
    int value = level + 1;
    if (value <= 6) {
        for (SDL_FPoint pip : pipsOf(value)) paint::circle(renderer_, face.at(pip.x, pip.y), face.size(value == 1 ? 0.12f : 0.095f), mark);
        return;
    }
    // From 7 up there are four small corner dots and a numeral in place of pips.
    for (SDL_FPoint corner : std::vector<SDL_FPoint>{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}})
        paint::circle(renderer_, face.at(corner.x, corner.y), face.size(0.05f), mark);
    int w = 0, h = 0;
    float share = value < 10 ? 0.5f : 0.4f;  // two digits keep clear of the corner dots
    SDL_Texture* numeral = text_.line(std::to_string(value), static_cast<int>(face.size(share)), true, w, h);
    // Without a numeral texture the die keeps only its corner dots.
    if (!numeral) return;
    // Colour and alpha stay set on a texture after a copy, so both are set here each time rather
    // than relying on its earlier use.
    SDL_SetTextureColorMod(numeral, mark.r, mark.g, mark.b);
    SDL_SetTextureAlphaMod(numeral, 255);
    SDL_FPoint centre = face.at(0.5f, 0.5f);
    SDL_FRect to{centre.x - static_cast<float>(w) / 2, centre.y - static_cast<float>(h) / 2, static_cast<float>(w),
                 static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, numeral, nullptr, &to);
}

// Paints onto the current render target, so it serves both paintSmoothed and draw's direct path.
// The order of tests matters: fight pictures come first, then dice, then the rest, with "shot:"
// tried before plain "shot". Beyond the fight pictures it reads dice_, which has to be set by
// then.
void PictureBook::paint(std::string_view picture, SDL_FRect area) {
    Frame f{area};
    if (paintFightPicture(renderer_, picture, area)) return;
    // For "shot:" followed by a die's picture name, the five characters are cut off and the die
    // looked up. If it isn't a die, the name falls through to the later "shot" test and gets the
    // default glow.
    if (auto level = dice_->levelOfPicture(picture)) paintDie(*level, area);
    else if (auto shotOf = startsWith(picture, "shot:") ? dice_->levelOfPicture(picture.substr(5)) : std::nullopt)
        paintProjectile(renderer_, f, dieColour(*shotOf));  // a die's shot glows in the die's colour
    else if (picture == "cell") paintCell(renderer_, f);
    else if (picture == "wall") paintWall(renderer_, f);
    else if (picture == "gold" || picture == "coin") paintCoin(renderer_, f);
    else if (picture == "gem") paintGem(renderer_, f);
    else if (picture == "star") paintStar(renderer_, f);
    else if (picture == "gear") paintGear(renderer_, f);
    else if (picture == "energy") paintEnergy(renderer_, f);
    else if (picture == "heart") paintHeart(renderer_, f);
    else if (startsWith(picture, "chest")) paintChest(renderer_, f, picture);
    else if (picture == "damage" || picture == "sword") paintSword(renderer_, f);
    else if (picture == "bullets") paintRounds(renderer_, f);
    else if (picture == "speed") paintStopwatch(renderer_, f);
    else if (picture == "income") paintIncome(renderer_, f);
    else if (startsWith(picture, "card")) paintCard(renderer_, f);
    else if (startsWith(picture, "boss")) paintCreature(renderer_, f, colourOf(picture), true);
    else if (startsWith(picture, "enemy")) paintCreature(renderer_, f, colourOf(picture), false);
    else if (startsWith(picture, "unit") || startsWith(picture, "army")) paintUnit(renderer_, f, colourOf(picture));
    else if (startsWith(picture, "projectile") || startsWith(picture, "bullet") || startsWith(picture, "shot"))
        paintProjectile(renderer_, f);
    else paintTile(renderer_, f, colourOf(picture));
}

// The returned entry lives in the cache: use it before endFrame or forgetTextures, which may
// destroy its texture.
const PictureBook::Painted& PictureBook::painted(std::string_view picture, int width, int height) {
    // The control character keeps a name's digits apart from the size: without it, "army1" at 20 ×
    // 20 and "army" at 120 × 20 would share a key.
    std::string key = std::string(picture) + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto it = painted_.find(key); it != painted_.end()) {
        // A hit counts as a use, whether it comes from draw or from hides, and puts off the
        // entry's removal.
        it->second.lastUsed = frame_;
        return it->second;
    }
    // Each side is limited separately: 3000 × 1000 is painted as 2048 × 1000, and stretching it
    // when drawn restores the proportions.
    int w = std::min(width, kLargestTexture), h = std::min(height, kLargestTexture);
    int coreInset = 0;
    SDL_Texture* texture = paintSmoothed(picture, w, h, coreInset);
    // Counted at four bytes a pixel, 20000 for 100 × 50. A failed painting is stored too, with a
    // null texture and no bytes, and draw then paints that picture directly.
    std::size_t bytes = texture ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 : 0;
    bytes_ += bytes;
    return painted_[key] = {texture, frame_, bytes, coreInset};
}

// Painted at twice the size on the canvas, a tile at a time, each tile smoothed down (each
// pixel the mean of four) and copied into a texture of the drawn size that is never drawn
// into: SDL's OpenGL renderer keeps a framebuffer for every size of texture drawn into, and
// each keeps the last such texture's pixels alive after it is destroyed, so pictures drawn
// into at every size they pop through held on to memory no cap counted.
SDL_Texture* PictureBook::paintSmoothed(std::string_view picture, int width, int height, int& coreInset) {
    // Half the shorter side, rounded up, makes hides come out empty: for 5 pixels it is 3, and 5
    // is not more than twice 3.
    coreInset = (std::min(width, height) + 1) / 2;  // no covered middle until the pixels say otherwise
    if (!makeCanvas()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    std::vector<Uint32> pixels(static_cast<std::size_t>(kTile) * kTile);
    const Uint32 alpha = alphaMaskOf(format_);
    // Stays true only if the format has a usable alpha and every tile could be read.
    bool readBack = alpha != 0;
    int inset = 0;
    // A picture may be first needed in the middle of drawing to some other target, so that target
    // is put back at the end.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const SDL_FRect whole{0, 0, static_cast<float>(width * kSupersample), static_cast<float>(height * kSupersample)};
    for (int y = 0; y < height; y += kTile)
        for (int x = 0; x < width; x += kTile) {
            // The last column and row are cut to what is left: a width of 300 makes tiles of 256
            // and 44.
            const SDL_Rect tile{x, y, std::min(kTile, width - x), std::min(kTile, height - y)};
            SDL_SetRenderTarget(renderer_, canvas_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            // The canvas still holds the previous tile. Clearing it to full transparency gives
            // uncovered pixels the alpha 0 that blending and uncoveredDepth count on.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            const float left = static_cast<float>(x * kSupersample), top = static_cast<float>(y * kSupersample);
            // The whole picture is painted each time, shifted so that this tile's part falls on
            // the canvas and the rest is clipped: for x = 256 it starts at -512. Painters must
            // therefore give the same result on every call.
            paint(picture, {whole.x - left, whole.y - top, whole.w, whole.h});
            SDL_SetRenderTarget(renderer_, smoothed_);
            const SDL_Rect large{0, 0, tile.w * kSupersample, tile.h * kSupersample}, small{0, 0, tile.w, tile.h};
            // Neither texture blends, so this copy replaces the old contents of smoothed_, alpha
            // included.
            SDL_RenderCopy(renderer_, canvas_, &large, &small);
            // Reads from the current target, so it has to happen while smoothed_ is still set.
            if (SDL_RenderReadPixels(renderer_, &small, format_, pixels.data(), kTile * 4) != 0) {
                // One unread tile is enough to give up any claim of a covered middle, since its
                // pixels are unknown.
                readBack = false;
                continue;
            }
            SDL_UpdateTexture(texture, &tile, pixels.data(), kTile * 4);
            // The deepest uncovered pixel of all tiles decides for the whole picture.
            inset = std::max(inset, uncoveredDepth(pixels, tile, width, height, alpha));
        }
    SDL_SetRenderTarget(renderer_, previous);
    if (readBack) coreInset = inset;
    return texture;
}

bool PictureBook::makeCanvas() {
    // Both textures are kept for later pictures; after a partial failure, the next call makes only
    // the one that is missing.
    if (canvas_ && smoothed_) return true;
    auto target = [this] {
        SDL_Texture* t = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, kTile * kSupersample, kTile * kSupersample);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // copied as it is, alpha and all
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    };
    if (!canvas_) canvas_ = target();
    if (!smoothed_) smoothed_ = target();  // the same size: one framebuffer serves both
    return canvas_ && smoothed_;
}

void PictureBook::releaseCanvas() {
    SDL_DestroyTexture(canvas_);
    SDL_DestroyTexture(smoothed_);
    // Null pointers make the next makeCanvas create both again.
    canvas_ = smoothed_ = nullptr;
}

void PictureBook::draw(std::string_view picture, SDL_FRect area, float degrees, Color tint, SDL_Rect coveredLater) {
    // Areas under a pixel in either direction are not drawn, which also keeps empty sizes out of
    // the cache.
    if (area.w < 1 || area.h < 1) return;
    // A picture painted directly is shaped anew at every draw, and the tint, the turn and
    // coveredLater play no part.
    if (!canPaintTextures_) {
        paint(picture, area);
        return;
    }
    // Rounded up so the texture isn't smaller than the area; areas 47.2 and 47.9 wide share one of
    // 48.
    const int width = static_cast<int>(std::ceil(area.w)), height = static_cast<int>(std::ceil(area.h));
    const Painted& picked = painted(picture, width, height);
    SDL_Texture* texture = picked.texture;
    if (!texture) {
        paint(picture, area);
        return;
    }
    // The cached texture keeps the tint, blending and scale mode of its last use, so each draw
    // sets them all again.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // An opaque picture drawn unfaded hides what is beneath it: blending would change nothing
    // but cost the software renderer a read of every pixel beneath.
    SDL_SetTextureBlendMode(texture, picked.opaque() && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Only an unturned picture at its painted size maps pixel for pixel onto the screen, which
    // both nearest sampling and leaving out a rectangle depend on.
    if (degrees == 0 && paintedAtDrawnSize(width, height)) {
        // Nearest sampling copies its own pixels as they are, at half the cost of smoothing them again.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        copyLeavingOut(renderer_, texture, onScreen(area, width, height), coveredLater);
        return;
    }
    // Turned or stretched pictures fall between screen pixels, so they are smoothed and drawn
    // whole, without regard to coveredLater.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (degrees == 0) SDL_RenderCopyF(renderer_, texture, nullptr, &area);
    else SDL_RenderCopyExF(renderer_, texture, nullptr, &area, degrees, nullptr, SDL_FLIP_NONE);
}

SDL_Rect PictureBook::hides(std::string_view picture, SDL_FRect area, float degrees, Color tint) {
    const int width = static_cast<int>(std::ceil(area.w)), height = static_cast<int>(std::ceil(area.h));
    // These tests mirror draw's: only a picture that it would copy pixel for pixel and unfaded can
    // hide anything. Changing one without the other would leave holes where something beneath was
    // left out.
    if (area.w < 1 || area.h < 1 || degrees != 0 || tint.a != 255 || !canPaintTextures_ || !paintedAtDrawnSize(width, height)) return {};
    // Asking may paint the texture; a later draw of the same picture and size finds it in the
    // cache.
    const Painted& picked = painted(picture, width, height);
    if (!picked.texture) return {};
    const SDL_Rect at = onScreen(area, width, height);
    const int inset = picked.coreInset;
    // The inset comes off all four sides: a picture of 100 × 60 with an inset of 8 hides 84 × 44.
    // If nothing is left, the result is the empty rectangle.
    return width > 2 * inset && height > 2 * inset ? SDL_Rect{at.x + inset, at.y + inset, width - 2 * inset, height - 2 * inset} : SDL_Rect{};
}

// Leaves the entry itself in the map with a dangling texture, so the caller has to erase it
// straight afterwards.
void PictureBook::release(Painted& picture) {
    SDL_DestroyTexture(picture.texture);
    bytes_ -= picture.bytes;
}

void PictureBook::forgetTextures() {
    // Releasing each entry, rather than just clearing the map, frees its texture and keeps bytes_
    // in step with what is cached.
    for (auto& [k, p] : painted_) release(p);
    painted_.clear();
    releaseCanvas();
}

// Between frames no texture handed out is still held, so any of them may go: the least
// recently used first, down to three quarters of the cap, when the cap is passed.
void PictureBook::endFrame() {
    if (bytes_ > kMostBytes) {
        // Sorting iterators leaves the cache itself untouched; erasing through them relies on a
        // map whose other iterators stay valid after an erase.
        std::vector<decltype(painted_)::iterator> byAge;
        for (auto it = painted_.begin(); it != painted_.end(); ++it) byAge.push_back(it);
        std::sort(byAge.begin(), byAge.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        // Going down to three quarters leaves room for new pictures before the next sort is
        // needed.
        for (auto it = byAge.begin(); it != byAge.end() && bytes_ > kMostBytes / 4 * 3; ++it) {
            release((*it)->second);
            painted_.erase(*it);
        }
    }
    // The frame is counted on every call, but the cache is searched for old entries only on every
    // sixtieth.
    if (++frame_ % kSweepEvery != 0) return;
    // Also clears out entries without a texture, which take no bytes; once such an entry is gone,
    // the next use tries to paint it again.
    dropUnusedFor(painted_, frame_, kKeepFrames, [this](auto& picture) { release(picture); });
}

}  // namespace dw::app
