#pragma once
// Draws a scene as the player sees it: the world's sprites through the scene's main camera
// (cells, dice, the carried die, characters with their health bars, projectiles, the wall),
// lowest `order` first, then the user interface's widgets in their drawing order on top,
// and over them the open pop-ups, newest on top, with a dim over all beneath the topmost.
// The world is drawn only below the camera's field top, so nothing of it covers the top bar.
// Effects (see Effects.h) add the feedback of what happened since the last frame.
// The canvas is letterboxed into the renderer's output; text and pictures are drawn at the
// output's own resolution, so a high-density screen shows them sharp.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "window/Effects.h"
#include "window/Letterbox.h"
#include "window/PictureBook.h"
#include "window/TextCache.h"
#include "window/WidgetText.h"

namespace dw::engine {
class Button;
class Camera;
class Scene;
class SpriteRenderer;
class Widget;
}  // namespace dw::engine

namespace dw::app {

class Renderer {
public:
    /// Throws FontMissing when the DejaVu fonts are not installed.
    explicit Renderer(SDL_Renderer* renderer);

    /// Draws one frame into the back buffer; `heldButton` is drawn pressed.
    void draw(const engine::Scene* scene, const engine::Button* heldButton = nullptr);
    /// Drops every kept texture; they are made again as needed (after a graphics device reset).
    void forgetTextures();
    /// The fit of the canvas in the frame last drawn.
    const Letterbox& letterbox() const { return box_; }
    /// Writes the frame last drawn (before it is shown) to a PNG file, atomically; false,
    /// with a line on `report`, when it cannot.
    bool saveScreenshot(const std::filesystem::path& file, std::ostream& report);

private:
    void clearAround(engine::Rect canvas, int width, int height);
    /// A world sprite as it is drawn this frame.
    struct PlacedSprite {
        std::string_view picture;
        SDL_FRect area;
        float degrees;
        engine::Color tint;
    };
    void drawWorld(const engine::Scene& scene);
    std::optional<PlacedSprite> place(const engine::Camera& camera, const engine::SpriteRenderer& sprite);
    static SDL_Rect mostCovered(SDL_FRect area, const std::vector<SDL_Rect>& hidden, size_t first);
    void drawHealthBars(const engine::Scene& scene, const engine::Camera& camera);
    void drawInterface(const engine::Scene& scene, const engine::Button* heldButton);
    void drawSparks(const std::function<bool(const Effects::Spark&)>& inLayer);
    void drawGhosts();
    void drawFlights(const std::function<bool(const Effects::Flight&)>& inLayer);
    SDL_Rect clipOf(engine::Rect canvas) const;
    void drawBar(SDL_FRect area, float fraction, engine::Color fill, float alpha = 1);
    void drawWidget(const engine::Widget& widget, const engine::Button* heldButton, float alpha);
    void drawButton(const engine::Button& button, bool held, float alpha);
    void drawRaisedEdge(SDL_FRect edge, SDL_FRect face, float radius, engine::Color colour, bool faceOpaque);
    SDL_FRect pixels(engine::Rect canvas) const;
    SDL_FRect worldArea(const engine::Camera& camera, engine::Vec3 centre, engine::Vec2 size) const;

    SDL_Renderer* renderer_;
    TextCache text_;
    PictureBook pictures_;
    Letterbox box_;
    Effects effects_;
    CaptionSizes captionSizes_;  ///< this frame's, per group of buttons
};

}  // namespace dw::app
