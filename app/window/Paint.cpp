#include "window/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    fan(renderer, {area.x + area.w / 2, area.y + area.h / 2}, cornerArcs(area, radius, 0, 3), color);
}

void roundedRectBelow(SDL_Renderer* renderer, SDL_FRect area, float radius, float top, engine::Color color) {
    radius = fittedRadius(area, radius);
    const float bottom = area.y + area.h;
    if (radius < 1 || top <= area.y + radius || top > bottom - radius) {
        roundedRect(renderer, area, radius, color);
        return;
    }
    // The bottom corners' arcs closed by the line: the same edges as the whole shape's there.
    std::vector<SDL_FPoint> outline{{area.x + area.w, top}, {area.x, top}};
    for (SDL_FPoint point : cornerArcs(area, radius, 2, 3)) outline.push_back(point);
    fan(renderer, {area.x + area.w / 2, (top + bottom) / 2}, outline, color);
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
