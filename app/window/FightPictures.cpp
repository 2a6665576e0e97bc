/*
 * Paints the fight scenes' pictures from flat shapes placed by shares of the target area, so they
 * fit a rectangle of any size. paintFightPicture matches the name, cuts off its prefix and passes
 * the rest, a soldier's type or a flag's nation, to a painter that lays its shapes from back to
 * front. Nothing is kept between calls: the same name and area give the same picture, and an
 * unmatched name draws nothing and returns false.
 */
#include "window/FightPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "window/Paint.h"

namespace dw::app {

namespace {
using engine::Color;

struct Area {
    SDL_FRect a;
    SDL_FPoint at(float u, float v) const { return {a.x + u * a.w, a.y + v * a.h}; }
    SDL_FRect part(float u, float v, float w, float h) const { return {a.x + u * a.w, a.y + v * a.h, w * a.w, h * a.h}; }
    // Measured on the shorter side, so a circle stays round and fits in a stretched area: in one
    // of 200 × 100, size(0.12f) is 12 pixels.
    float size(float share) const { return share * std::min(a.w, a.h); }
};

// A text shorter than the prefix yields a shorter piece and compares unequal, so no length check
// is needed.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void paintGround(SDL_Renderer* r, const Area& f, Color ground, Color stripe) {
    paint::rect(r, f.a, ground);
    // Every second eighth gets the stripe colour: the bands start at 0, 0.25, 0.5 and 0.75 of the
    // height.
    for (int i = 0; i < 8; i += 2) paint::rect(r, f.part(0, static_cast<float>(i) / 8, 1, 1.0f / 8), stripe);
}

void paintBattlefield(SDL_Renderer* r, const Area& f) {
    paintGround(r, f, {58, 112, 62, 255}, {64, 122, 68, 255});
    paint::rect(r, f.part(0.03f, 0.495f, 0.94f, 0.01f), {210, 230, 200, 120});
    paint::circle(r, f.at(0.5f, 0.5f), f.size(0.12f), {210, 230, 200, 90});
    // Opaque and in the stripe colour, this disc leaves a thin ring of the larger one and wipes
    // out the halfway line inside it.
    paint::circle(r, f.at(0.5f, 0.5f), f.size(0.11f), {64, 122, 68, 255});
}

void paintRaidfield(SDL_Renderer* r, const Area& f) {
    paintGround(r, f, {112, 96, 70, 255}, {120, 104, 76, 255});
    for (int i = 0; i < 14; ++i) {
        // Stepping by fixed fractions and keeping the remainder scatters the stones without a
        // random source: the first three lie at (0.11, 0.07), (0.48, 0.68) and (0.85, 0.29). The
        // spots must not change between calls, since PictureBook paints the whole picture again
        // for each tile of a texture.
        float u = std::fmod(0.37f * static_cast<float>(i) + 0.11f, 1.0f), v = std::fmod(0.61f * static_cast<float>(i) + 0.07f, 1.0f);
        paint::circle(r, f.at(u, v), f.size(0.02f + 0.004f * static_cast<float>(i % 3)), {92, 80, 60, 255});
    }
}

void paintBase(SDL_Renderer* r, const Area& f, Color stone, Color banner) {
    paint::roundedRect(r, f.part(0, 0.25f, 1, 0.75f), f.size(0.12f), paint::shade(stone, 0.7f));
    paint::rect(r, f.part(0.02f, 0.3f, 0.96f, 0.62f), stone);
    for (int i = 0; i < 9; ++i) paint::rect(r, f.part(0.03f + 0.108f * static_cast<float>(i), 0.12f, 0.06f, 0.2f), stone);
    // The towers come after the battlements and cover the outermost ones; 0.86 plus their width of
    // 0.14 meets the right edge.
    for (float u : {0.0f, 0.86f}) {
        paint::rect(r, f.part(u, 0.0f, 0.14f, 1.0f), paint::shade(stone, 0.85f));
        paint::rect(r, f.part(u + 0.02f, 0.05f, 0.1f, 0.9f), stone);
    }
    paint::roundedRect(r, f.part(0.42f, 0.45f, 0.16f, 0.55f), f.size(0.2f), {40, 30, 26, 255});
    paint::triangles(r, {f.at(0.3f, 0.38f), f.at(0.38f, 0.38f), f.at(0.34f, 0.8f), f.at(0.62f, 0.38f), f.at(0.7f, 0.38f), f.at(0.66f, 0.8f)},
                     banner);
}

/// A soldier: a round body in the side's colour with the type's mark.
void paintSoldier(SDL_Renderer* r, const Area& f, std::string_view type, Color side) {
    Color light{245, 240, 225, 255}, dark{34, 30, 40, 255};
    // The larger, darker disc set slightly lower shows as a rim round the body. The type's mark
    // comes last, over body and head; an unknown type gets none.
    paint::circle(r, f.at(0.5f, 0.56f), f.size(0.4f), paint::shade(side, 0.6f));
    paint::circle(r, f.at(0.5f, 0.54f), f.size(0.36f), side);
    paint::circle(r, f.at(0.5f, 0.3f), f.size(0.2f), {236, 200, 168, 255});
    paint::circle(r, f.at(0.44f, 0.29f), f.size(0.03f), dark);
    paint::circle(r, f.at(0.56f, 0.29f), f.size(0.03f), dark);
    if (type == "Tiger") {  // a blade across the body
        paint::triangles(r, {f.at(0.72f, 0.2f), f.at(0.8f, 0.24f), f.at(0.36f, 0.86f), f.at(0.72f, 0.2f), f.at(0.36f, 0.86f), f.at(0.3f, 0.8f)}, light);
        for (float v : {0.46f, 0.58f, 0.7f}) paint::rect(r, f.part(0.2f, v, 0.18f, 0.04f), dark);
    } else if (type == "Serenity") {  // a great shield
        std::vector<SDL_FPoint> shield = {f.at(0.18f, 0.42f), f.at(0.82f, 0.42f), f.at(0.82f, 0.7f), f.at(0.5f, 0.98f), f.at(0.18f, 0.7f)};
        paint::fan(r, f.at(0.5f, 0.66f), shield, light);
        paint::circle(r, f.at(0.5f, 0.66f), f.size(0.1f), side);
    } else if (type == "Falcon") {  // a bow and a feathered crest
        paint::triangles(r, {f.at(0.42f, 0.12f), f.at(0.58f, 0.12f), f.at(0.5f, -0.04f)}, light);
        for (int i = 0; i < 7; ++i) {
            // Seven beads from about -63° to 64° bulge to the right; the middle one stands near
            // (0.76, 0.6), where the arrow crosses the bow.
            float a = -1.1f + static_cast<float>(i) * 0.37f;
            paint::circle(r, f.at(0.42f + 0.34f * std::cos(a), 0.6f + 0.3f * std::sin(a)), f.size(0.045f), {150, 100, 50, 255});
        }
        paint::rect(r, f.part(0.4f, 0.59f, 0.38f, 0.03f), light);
    } else if (type == "Prometheus") {  // a war hammer and a helmet
        paint::roundedRect(r, f.part(0.3f, 0.1f, 0.4f, 0.12f), f.size(0.05f), {120, 120, 130, 255});
        paint::rect(r, f.part(0.68f, 0.3f, 0.06f, 0.6f), {120, 80, 40, 255});
        paint::roundedRect(r, f.part(0.56f, 0.22f, 0.3f, 0.18f), f.size(0.04f), {150, 150, 160, 255});
    }
}

void stripes(SDL_Renderer* r, const Area& f, const std::vector<Color>& colours, bool vertical) {
    float n = static_cast<float>(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        float k = static_cast<float>(i) / n;
        // Each stripe runs 0.005 past its share and the next paints over the excess, so rounding
        // leaves no gap between them.
        paint::rect(r, vertical ? f.part(k, 0, 1 / n + 0.005f, 1) : f.part(0, k, 1, 1 / n + 0.005f), colours[i]);
    }
}

std::vector<SDL_FPoint> star(SDL_FPoint centre, float outer) {
    std::vector<SDL_FPoint> points;
    for (int i = 0; i < 10; ++i) {
        // Points stand 36° apart, beginning straight up since y grows downwards, and alternate
        // between the outer radius and 0.42 of it.
        float angle = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        float radius = i % 2 ? outer * 0.42f : outer;
        points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return points;
}

void paintFlag(SDL_Renderer* r, const Area& f, std::string_view nation) {
    Color white{245, 245, 245, 255}, red{206, 32, 41, 255};
    if (nation == "China") {
        paint::rect(r, f.a, {222, 41, 16, 255});
        SDL_FPoint centre = f.at(0.2f, 0.3f);
        paint::fan(r, centre, star(centre, f.size(0.2f)), {255, 222, 0, 255});
        for (float v : {0.14f, 0.3f, 0.46f}) {
            SDL_FPoint small = f.at(0.4f, v);
            paint::fan(r, small, star(small, f.size(0.06f)), {255, 222, 0, 255});
        }
    } else if (nation == "Germany") {
        stripes(r, f, {{20, 20, 20, 255}, {221, 0, 0, 255}, {255, 206, 0, 255}}, false);
    } else if (nation == "Russia") {
        stripes(r, f, {white, {0, 57, 166, 255}, {213, 43, 30, 255}}, false);
    } else if (nation == "Ukraine") {
        stripes(r, f, {{0, 87, 183, 255}, {255, 215, 0, 255}}, false);
    } else if (nation == "Japan") {
        paint::rect(r, f.a, white);
        paint::circle(r, f.at(0.5f, 0.5f), f.size(0.3f), {188, 0, 45, 255});
    } else if (nation == "Korea") {
        paint::rect(r, f.a, white);
        paint::circle(r, f.at(0.5f, 0.5f), f.size(0.25f), {0, 71, 160, 255});
        // Shares of the width are scaled by height over width to match the blue disc's radius when
        // the height is the shorter side: in 90 × 60, 0.25 · 60 / 90 of the width is 15 pixels,
        // and so is size(0.25f).
        paint::triangles(r, {f.at(0.5f - 0.25f * f.a.h / f.a.w, 0.5f), f.at(0.5f + 0.25f * f.a.h / f.a.w, 0.5f), f.at(0.5f, 0.25f)}, {205, 46, 58, 255});
        paint::circle(r, f.at(0.5f - 0.125f * f.a.h / f.a.w, 0.5f), f.size(0.125f), {205, 46, 58, 255});
        for (float u : {0.12f, 0.8f})
            for (float v : {0.18f, 0.7f}) paint::rect(r, f.part(u, v, 0.08f, 0.12f), {20, 20, 20, 255});
    } else {  // England
        // Names not matched above, an empty one included, get this cross.
        paint::rect(r, f.a, white);
        paint::rect(r, f.part(0.42f, 0, 0.16f, 1), red);
        paint::rect(r, f.part(0, 0.38f, 1, 0.24f), red);
    }
    paint::rect(r, f.part(0, 0, 1, 0.03f), {0, 0, 0, 60});
}
}  // namespace

bool paintFightPicture(SDL_Renderer* renderer, std::string_view picture, SDL_FRect area) {
    Area f{area};
    // Whole names are tested before prefixes. "foeTiger" becomes a red soldier of type "Tiger",
    // while "unit" alone fails the length test and returns false, which leaves it to the caller.
    if (picture == "battlefield") paintBattlefield(renderer, f);
    else if (picture == "raidfield") paintRaidfield(renderer, f);
    else if (picture == "basePlayer") paintBase(renderer, f, {120, 130, 150, 255}, {50, 110, 220, 255});
    else if (picture == "baseFoe") paintBase(renderer, f, {130, 110, 104, 255}, {210, 50, 50, 255});
    else if (startsWith(picture, "unit") && picture.size() > 4) paintSoldier(renderer, f, picture.substr(4), {60, 120, 220, 255});
    else if (startsWith(picture, "foe")) paintSoldier(renderer, f, picture.substr(3), {200, 60, 60, 255});
    else if (startsWith(picture, "flag")) paintFlag(renderer, f, picture.substr(4));
    else return false;
    return true;
}

}  // namespace dw::app
