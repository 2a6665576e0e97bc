#pragma once
// Filled shapes on an SDL renderer, made of triangles: what the game's pictures are drawn
// with. Coordinates are the renderer's pixels.
#include <SDL.h>

#include <vector>

#include "platform/engine/Math.h"

namespace dw::app::paint {

SDL_Color sdlColor(engine::Color color);
/// `color` with each channel scaled by `factor` (below 1 darker, above 1 lighter), alpha kept.
engine::Color shade(engine::Color color, float factor);

void rect(SDL_Renderer* renderer, SDL_FRect area, engine::Color color);
void roundedRect(SDL_Renderer* renderer, SDL_FRect area, float radius, engine::Color color);
/// The part of that rounded rectangle below the line y = `top` (all of it when the line
/// does not pass between its top and bottom corners): what shows of it under a shape
/// that hides everything above the line.
void roundedRectBelow(SDL_Renderer* renderer, SDL_FRect area, float radius, float top, engine::Color color);
void circle(SDL_Renderer* renderer, SDL_FPoint centre, float radius, engine::Color color);
/// A polygon every point of which can be seen from `centre` (convex shapes, stars).
void fan(SDL_Renderer* renderer, SDL_FPoint centre, const std::vector<SDL_FPoint>& outline, engine::Color color);
/// Separate triangles, three points each.
void triangles(SDL_Renderer* renderer, const std::vector<SDL_FPoint>& points, engine::Color color);

}  // namespace dw::app::paint
