#include "window/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace dw::app::paint {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

int segmentsFor(float radius) { return std::clamp(static_cast<int>(radius * 1.5f), 12, 72); }

SDL_Vertex vertex(SDL_FPoint p, SDL_Color c) { return SDL_Vertex{p, c, SDL_FPoint{0, 0}}; }

/// Opaque shapes need no blending, which a software renderer pays for on every pixel.
void blendFor(SDL_Renderer* renderer, unsigned char alpha) {
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void draw(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices) {
    if (vertices.empty()) return;
    blendFor(renderer, vertices.front().color.a);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

float fittedRadius(SDL_FRect area, float radius) { return std::clamp(radius, 0.0f, std::min(area.w, area.h) / 2); }

/// The outline of the corners `first` to `last` (0 top right, then anticlockwise), in order.
std::vector<SDL_FPoint> cornerArcs(SDL_FRect area, float radius, int first, int last) {
    int steps = std::max(2, segmentsFor(radius) / 4);
    std::vector<SDL_FPoint> outline;
    const SDL_FPoint corners[] = {{area.x + area.w - radius, area.y + radius},
                                  {area.x + radius, area.y + radius},
                                  {area.x + radius, area.y + area.h - radius},
                                  {area.x + area.w - radius, area.y + area.h - radius}};
    for (int corner = first; corner <= last; ++corner) {
        for (int i = 0; i <= steps; ++i) {
            float angle = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(steps)) * kPi / 2;
            outline.push_back({corners[corner].x + radius * std::cos(angle), corners[corner].y - radius * std::sin(angle)});
        }
    }
    return outline;
}

/// SDL's own software rasteriser leaves a row of pixels unfilled between triangles that share
/// a level edge at a fraction of a pixel; one fan from the middle shares no such edge.
bool fillsSharedLevelEdges(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) != "software";
}

/// A rounded rectangle as a software OpenGL fills it fastest: broad rectangles, and a small
/// fan in each corner, rather than one fan of slivers from the middle, which touches every
/// part of the shape many times. The outline is the same.
struct RoundedPieces {
    SDL_FRect area;
    float radius;
    std::vector<SDL_FPoint> points{};  ///< triangles, three points each

    void quad(float left, float top, float right, float bottom) {
        if (right <= left || bottom <= top) return;
        // Turning the way the corners' fans turn.
        for (SDL_FPoint p : {SDL_FPoint{left, top}, SDL_FPoint{right, bottom}, SDL_FPoint{right, top}, SDL_FPoint{left, top},
                             SDL_FPoint{left, bottom}, SDL_FPoint{right, bottom}})
            points.push_back(p);
    }
    /// From side to side, between the heights `top` and `bottom`.
    void band(float top, float bottom) { quad(area.x, top, area.x + area.w, bottom); }
    /// The strips between the two top corners and between the two bottom ones.
    void betweenTopCorners() { quad(area.x + radius, area.y, area.x + area.w - radius, area.y + radius); }
    void betweenBottomCorners() { quad(area.x + radius, area.y + area.h - radius, area.x + area.w - radius, area.y + area.h); }
    void corner(int which) {
        const SDL_FPoint centre{which == 0 || which == 3 ? area.x + area.w - radius : area.x + radius,
                                which < 2 ? area.y + radius : area.y + area.h - radius};
        const std::vector<SDL_FPoint> arc = cornerArcs(area, radius, which, which);
        for (size_t i = 0; i + 1 < arc.size(); ++i)
            for (SDL_FPoint p : {centre, arc[i], arc[i + 1]}) points.push_back(p);
    }
};
}  // namespace

SDL_Color sdlColor(engine::Color color) { return SDL_Color{color.r, color.g, color.b, color.a}; }

engine::Color shade(engine::Color color, float factor) {
    auto scale = [factor](unsigned char channel) {
        return static_cast<unsigned char>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
    };
    return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

void rect(SDL_Renderer* renderer, SDL_FRect area, engine::Color color) {
    blendFor(renderer, color.a);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &area);
}

void roundedRect(SDL_Renderer* renderer, SDL_FRect area, float radius, engine::Color color) {
    radius = fittedRadius(area, radius);
    if (radius < 1) {
        rect(renderer, area, color);
        return;
    }
    if (!fillsSharedLevelEdges(renderer)) {
        fan(renderer, {area.x + area.w / 2, area.y + area.h / 2}, cornerArcs(area, radius, 0, 3), color);
        return;
    }
    RoundedPieces pieces{area, radius};
    pieces.band(area.y + radius, area.y + area.h - radius);
    pieces.betweenTopCorners();
    pieces.betweenBottomCorners();
    for (int corner = 0; corner < 4; ++corner) pieces.corner(corner);
    triangles(renderer, pieces.points, color);
}

void roundedRectBelow(SDL_Renderer* renderer, SDL_FRect area, float radius, float top, engine::Color color) {
    radius = fittedRadius(area, radius);
    const float bottom = area.y + area.h;
    if (radius < 1 || top <= area.y + radius || top > bottom - radius) {
        roundedRect(renderer, area, radius, color);
        return;
    }
    if (!fillsSharedLevelEdges(renderer)) {  // the bottom corners' arcs closed by the line
        std::vector<SDL_FPoint> outline{{area.x + area.w, top}, {area.x, top}};
        for (SDL_FPoint point : cornerArcs(area, radius, 2, 3)) outline.push_back(point);
        fan(renderer, {area.x + area.w / 2, (top + bottom) / 2}, outline, color);
        return;
    }
    RoundedPieces pieces{area, radius};
    pieces.band(top, bottom - radius);
    pieces.betweenBottomCorners();
    pieces.corner(2);
    pieces.corner(3);
    triangles(renderer, pieces.points, color);
}

void circle(SDL_Renderer* renderer, SDL_FPoint centre, float radius, engine::Color color) {
    int steps = segmentsFor(radius);
    std::vector<SDL_FPoint> outline;
    for (int i = 0; i < steps; ++i) {
        float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(steps);
        outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    fan(renderer, centre, outline, color);
}

void fan(SDL_Renderer* renderer, SDL_FPoint centre, const std::vector<SDL_FPoint>& outline, engine::Color color) {
    SDL_Color c = sdlColor(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(outline.size() * 3);
    for (size_t i = 0; i < outline.size(); ++i) {
        vertices.push_back(vertex(centre, c));
        vertices.push_back(vertex(outline[i], c));
        vertices.push_back(vertex(outline[(i + 1) % outline.size()], c));
    }
    draw(renderer, vertices);
}

void triangles(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, engine::Color color) {
    SDL_Color c = sdlColor(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        for (size_t k = 0; k < 3; ++k) vertices.push_back(vertex(points[i + k], c));
    draw(renderer, vertices);
}

}  // namespace dw::app::paint
