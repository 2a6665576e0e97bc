/*
 * Paints one frame from back to front and can save the finished frame as a PNG. draw is the entry
 * point: it fits the canvas into the output, lets the effects look at the scene, then paints the
 * world and the interface under two different clips. box_, effects_ and captionSizes_ are shared
 * state set anew in each frame with a scene, and the helpers read them, so a helper called before
 * those steps would work with the last frame's values. Positions go from world units to canvas
 * pixels through the camera, then to output pixels through box_. The text and picture caches are
 * told of the frame's end last.
 */
#include "window/Renderer.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "campaign/EnemyKinds.h"
#include "platform/character/Health.h"
#include "platform/character/HealthBar.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/PopUps.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "window/Paint.h"
#include "window/PngFile.h"
#include "window/WidgetText.h"

namespace dw::app {

using engine::Color;

namespace {
constexpr Color kBars{8, 9, 12, 255};
constexpr Color kBackground{28, 33, 46, 255};
constexpr Color kBarTrack{24, 26, 34, 220};
constexpr float kPanelRadius = 12;    ///< canvas pixels
constexpr float kEnemyBarHeight = 6;  ///< canvas pixels, above an enemy without a bar of its own
// Also how far a held button's face moves down, so that it lands exactly on its edge.
constexpr float kButtonDepth = 4;     ///< canvas pixels of a button's raised edge

constexpr Color kDim{0, 0, 0, 150};  ///< over everything beneath the topmost pop-up

// Scales the colour's own alpha instead of replacing it: kDim, at 150, faded by 0.5 becomes 75.
// The clamp keeps an opacity outside 0 to 1 from wrapping round in the byte.
Color faded(Color c, float alpha) { return {c.r, c.g, c.b, static_cast<unsigned char>(std::lround(c.a * std::clamp(alpha, 0.0f, 1.0f)))}; }

// A greyed button is a grey darker than its own colour: it must not stand out more than the
// buttons that can be pressed.
Color greyedFace(Color own) {
    // The weights are those of perceived brightness, green counting most. A face of 200, 100, 50
    // has a brightness of 124.5, which gives a grey of 72 and a blue of 76. The clamp holds black
    // at 28 and white at 120, so adding 4 to the blue cannot overflow.
    const float brightness = 0.3f * static_cast<float>(own.r) + 0.59f * static_cast<float>(own.g) + 0.11f * static_cast<float>(own.b);
    const auto grey = static_cast<std::uint8_t>(std::clamp(brightness * 0.5f + 10.0f, 28.0f, 120.0f));
    return Color{grey, grey, static_cast<std::uint8_t>(grey + 4), own.a};
}

// The test for both the sprites and the health bars, so a bar goes in the same frame as the object
// it belongs to.
bool shown(const engine::Object& object) { return !object.isDestroyed() && object.activeInHierarchy(); }

}  // namespace

// pictures_ is built from text_, so text_ must stay declared before it in the class: members are
// initialized in the order of their declaration, not of this list.
Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer), pictures_(renderer, text_) {}

SDL_Rect Renderer::clipOf(engine::Rect canvas) const {
    engine::Rect r = box_.toPixels(canvas);
    return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.w)),
            static_cast<int>(std::ceil(r.h))};
}

void Renderer::forgetTextures() {
    text_.forgetTextures();
    pictures_.forgetTextures();
}

SDL_FRect Renderer::pixels(engine::Rect canvas) const {
    engine::Rect r = box_.toPixels(canvas);
    return {r.x, r.y, r.w, r.h};
}

// The camera gives the centre in canvas pixels, while SDL wants the top left corner. A size of 2
// by 1 units at 50 pixels per unit is 100 by 50, so the corner lies 50 left of the centre and 25
// above it, before box_ scales it to the output.
SDL_FRect Renderer::worldArea(const engine::Camera& camera, engine::Vec3 centre, engine::Vec2 size) const {
    engine::Vec2 c = camera.worldToScreen(centre);
    float w = size.x * camera.pixelsPerUnit(), h = size.y * camera.pixelsPerUnit();
    return pixels({c.x - w / 2, c.y - h / 2, w, h});
}

void Renderer::draw(const engine::Scene* scene, const engine::Button* heldButton) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Must come before anything is drawn: each conversion from canvas to output pixels below reads
    // box_, and the window may have changed size since the last frame.
    box_ = Letterbox::fit(width, height);
    engine::Rect canvas = box_.canvasRect();
    clearAround(canvas, width, height);
    if (scene) {
        SDL_FRect clip{canvas.x, canvas.y, canvas.w, canvas.h};
        SDL_Rect whole{static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(std::ceil(clip.w)),
                       static_cast<int>(std::ceil(clip.h))};
        // The dice pictures are chosen from the scene's engine before any sprite asks for one.
        pictures_.showDiceOf(DiePictures::of(scene->engine()));
        // Has to run before drawWorld, because place asks the effects how each object looks this
        // frame. The time is the unscaled one, so the effects do not follow the game's time scale.
        effects_.observe(*scene, static_cast<float>(scene->engine().unscaledDeltaTime()));
        const engine::Camera* camera = scene->mainCamera();
        // Clamped so that the field's height, the canvas height less this, cannot become negative.
        // Without a camera the field is the whole canvas.
        float fieldTop = camera ? std::clamp(camera->fieldTop, 0.0f, engine::Camera::kCanvasHeight) : 0;
        SDL_Rect field = clipOf({0, fieldTop, engine::Camera::kCanvasWidth, engine::Camera::kCanvasHeight - fieldTop});
        SDL_RenderSetClipRect(renderer_, &field);
        drawWorld(*scene);
        drawGhosts();
        // Sparks that belong to no pop-up are part of the world: they are cut off at the field's
        // top and lie beneath all widgets. The others wait for drawInterface.
        drawSparks([](const Effects::Spark& spark) { return !spark.popUp; });
        // The interface may use the whole canvas, the strip above the field included, but must not
        // spill onto the bars.
        SDL_RenderSetClipRect(renderer_, &whole);
        drawInterface(*scene, heldButton);
        // The clip is kept by the SDL renderer from frame to frame; left set, it would cut off the
        // bars that clearAround fills next time.
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    text_.endFrame();
    pictures_.endFrame();
}

// The canvas's background by a clear of the whole frame, the bars beside or above and below
// it painted over: filling the canvas over a clear would cost a second pass over every pixel.
void Renderer::clearAround(engine::Rect canvas, int width, int height) {
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    SDL_RenderClear(renderer_);
    float right = canvas.x + canvas.w, bottom = canvas.y + canvas.h;
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Left, right, top and bottom. On the sides where the canvas reaches the window's edge the bar
    // has no width or height, and the half pixel limit also drops slivers left by rounding.
    for (SDL_FRect bar : {SDL_FRect{0, 0, canvas.x, h}, SDL_FRect{right, 0, w - right, h}, SDL_FRect{0, 0, w, canvas.y},
                          SDL_FRect{0, bottom, w, h - bottom}})
        if (bar.w >= 0.5f && bar.h >= 0.5f) paint::rect(renderer_, bar, kBars);
}

// The pop-ups over everything else, oldest first, with the dim beneath the topmost; as a
// fading notice on top goes, the dim passes to the pop-up beneath it. Each layer's effects
// come right after its widgets, so a pop-up opened later covers them; the effects of a
// pop-up that has closed go to the screen beneath all pop-ups.
void Renderer::drawInterface(const engine::Scene& scene, const engine::Button* heldButton) {
    auto layers = engine::widgetLayers(scene);
    std::vector<const engine::Object*> open;
    for (const engine::WidgetLayer& layer : layers)
        if (layer.popUp) open.push_back(&layer.popUp->object());
    // Gives the pop-up itself while it is open and null once it is gone, and null is also the
    // owner of the bottom layer. The pointer is only compared here, not followed, since its object
    // may no longer exist.
    auto layerOf = [&open](const engine::Object* popUp) {
        return std::find(open.begin(), open.end(), popUp) != open.end() ? popUp : nullptr;
    };
    // Worked out before any widget is drawn, because the buttons of a group share one caption size
    // and drawButton needs it from the first button on.
    captionSizes_ = sharedCaptionSizes(engine::visibleWidgets(scene), box_,
                                       [this](const PlacedText& placed) { return text_.fittedSize(placed.text, placed.area, placed.style); });
    // Every layer above the first is taken to have a pop-up; with the first alone there is nothing
    // to dim.
    float topOpacity = layers.size() > 1 ? layers.back().popUp->opacity() : 1;
    for (size_t i = 0; i < layers.size(); ++i) {
        const engine::WidgetLayer& layer = layers[i];
        // The opening effect fades the widgets only. The dim below follows opacity() alone, so it
        // does not wait for the opening.
        float alpha = layer.popUp ? layer.popUp->opacity() * effects_.openingOf(layer.popUp->object()) : 1;
        // The two uppermost layers share one full dim. With the top pop-up at an opacity of 0.3,
        // its dim has an alpha of 45 and the one under the next pop-up 105. If the next layer is
        // the screen itself it has no pop-up, so its share is not drawn and the dim simply fades
        // out.
        float dim = i + 1 == layers.size() ? topOpacity : i + 2 == layers.size() ? 1 - topOpacity
                                                                                 : 0;
        if (layer.popUp && dim > 0) {
            engine::Rect canvas = box_.canvasRect();
            paint::rect(renderer_, {canvas.x, canvas.y, canvas.w, canvas.h}, faded(kDim, dim));
        }
        for (const engine::Widget* widget : layer.widgets) drawWidget(*widget, heldButton, alpha);
        const engine::Object* owner = layer.popUp ? &layer.popUp->object() : nullptr;
        drawSparks([&](const Effects::Spark& spark) { return spark.popUp && layerOf(spark.popUp) == owner; });
        drawFlights([&](const Effects::Flight& flight) { return layerOf(flight.popUp) == owner; });
    }
}

// Each sprite leaves out the part the sprite drawn over it that hides most of it covers (a
// die on its cell), where the two would otherwise both be drawn.
void Renderer::drawWorld(const engine::Scene& scene) {
    const engine::Camera* camera = scene.mainCamera();
    if (!camera) return;
    std::vector<const engine::SpriteRenderer*> sprites;
    for (const auto& object : scene.objects()) {
        if (!shown(*object)) continue;
        for (const auto& component : object->components())
            if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(component.get())) sprites.push_back(sprite);
    }
    // Stable, so sprites of equal order keep the order of the scene's objects and do not swap
    // places from one frame to the next.
    std::stable_sort(sprites.begin(), sprites.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::vector<PlacedSprite> placed;
    for (const engine::SpriteRenderer* sprite : sprites)
        if (auto at = place(*camera, *sprite)) placed.push_back(*at);
    std::vector<SDL_Rect> hidden;
    // One entry for each placed sprite, at the same index. place has already dropped what is not
    // drawn, so the two lists stay in step, which the search from i + 1 below relies on.
    for (const PlacedSprite& sprite : placed) hidden.push_back(pictures_.hides(sprite.picture, sprite.area, sprite.degrees, sprite.tint));
    for (size_t i = 0; i < placed.size(); ++i) {
        const PlacedSprite& sprite = placed[i];
        pictures_.draw(sprite.picture, sprite.area, sprite.degrees, sprite.tint, mostCovered(sprite.area, hidden, i + 1));
    }
    // After all the sprites, so that no sprite covers a bar, whatever its order.
    drawHealthBars(scene, *camera);
}

// Of the parts hidden by the sprites from `first` on, the one that covers most of `area`.
SDL_Rect Renderer::mostCovered(SDL_FRect area, const std::vector<SDL_Rect>& hidden, size_t first) {
    // The extra pixel makes up for rounding the corner down: an area from 10.9 with a width of 20
    // ends at 30.9, and the bounds run from 10 to 31.
    const SDL_Rect bounds{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)), static_cast<int>(std::ceil(area.w)) + 1,
                          static_cast<int>(std::ceil(area.h)) + 1};
    SDL_Rect best{};
    for (size_t j = first; j < hidden.size(); ++j) {
        SDL_Rect covered;
        // An empty rectangle does not intersect anything, so it cannot win. Only the largest
        // single overlap is kept, not the union of several; if there is none, the result stays
        // empty. Of equal overlaps the first, the lower sprite's, is kept.
        if (SDL_IntersectRect(&bounds, &hidden[j], &covered) == SDL_TRUE && covered.w * covered.h > best.w * best.h) best = covered;
    }
    return best;
}

// Nothing is returned for a sprite that is not to be drawn: one without a picture, or one the
// effects hide at the moment. The result holds only a view of the picture's name, so it must not
// outlive the frame.
std::optional<Renderer::PlacedSprite> Renderer::place(const engine::Camera& camera, const engine::SpriteRenderer& sprite) {
    if (sprite.picture.empty()) return std::nullopt;
    const engine::Object& object = sprite.object();
    engine::Vec3 scale = object.lossyScale();
    // A negative scale still gives a positive size; the picture is not mirrored by it.
    engine::Vec2 size{sprite.size.x * std::abs(scale.x), sprite.size.y * std::abs(scale.y)};
    Effects::Look look = effects_.lookOf(object);
    if (look.hidden) return std::nullopt;
    size = size * look.scale;
    // Multiplies the sprite's colour by the effect's, where 255 leaves a channel as it is: 200
    // under a tint of 128 becomes 100. The alpha is the sprite's own.
    Color tint{static_cast<unsigned char>(sprite.color.r * look.tint.r / 255), static_cast<unsigned char>(sprite.color.g * look.tint.g / 255),
               static_cast<unsigned char>(sprite.color.b * look.tint.b / 255), sprite.color.a};
    // The world turns counter-clockwise with y up; the screen's angles run clockwise.
    return PlacedSprite{sprite.picture, worldArea(camera, object.position(), size), -object.rotation(), tint};
}

void Renderer::drawHealthBars(const engine::Scene& scene, const engine::Camera& camera) {
    for (const auto& object : scene.objects()) {
        if (!shown(*object)) continue;
        if (auto* bar = object->getComponent<character::HealthBar>()) {
            if (bar->shown) drawBar(worldArea(camera, object->position() + engine::Vec3{bar->offset.x, bar->offset.y, 0}, bar->size),
                                    bar->fraction(), bar->fill);
            // An object with a bar of its own is done here even when that bar is not shown, so a
            // hidden bar does not bring up the enemy bar below.
            continue;
        }
        auto* health = object->getComponent<character::Health>();
        auto* sprite = object->getComponent<engine::SpriteRenderer>();
        // A maximum of zero or less is left out, as it is the divisor of the fraction below.
        if (!health || !sprite || !isEnemy(*object) || health->maximumHealth <= 0) continue;
        // The body's size without the effects' scale, so the bar keeps its size while an effect
        // swells or shrinks the sprite.
        SDL_FRect body = worldArea(camera, object->position(),
                                   {sprite->size.x * std::abs(object->lossyScale().x), sprite->size.y * std::abs(object->lossyScale().y)});
        float h = kEnemyBarHeight * box_.scale;
        float fraction = static_cast<float>(health->currentHealth) / static_cast<float>(health->maximumHealth);
        // Four fifths of the body's width, centred above it. At a scale of 1, a body at 100, 200
        // that is 80 wide gets a bar at 108, 190.4, 64 wide and 6 high, which leaves 3.6 pixels
        // between them.
        drawBar({body.x + body.w * 0.1f, body.y - h * 1.6f, body.w * 0.8f, h}, fraction, {220, 60, 60, 255});
    }
}

// alpha fades the track only; a caller that fades the bar passes a fill already faded, as
// drawWidget does for sliders. The fraction is clamped, so health above the maximum does not run
// past the track.
void Renderer::drawBar(SDL_FRect area, float fraction, Color fill, float alpha) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    float radius = area.h / 2;
    paint::roundedRect(renderer_, area, radius, faded(kBarTrack, alpha));
    if (fraction > 0) paint::roundedRect(renderer_, {area.x, area.y, area.w * fraction, area.h}, radius, fill);
}

void Renderer::drawWidget(const engine::Widget& widget, const engine::Button* heldButton, float alpha) {
    SDL_FRect area = pixels(widget.rect);
    if (auto* panel = dynamic_cast<const engine::Panel*>(&widget)) {
        // A panel across the whole canvas gets square corners, since rounded ones would let what
        // lies beneath show at the canvas's edges.
        bool wholeWidth = widget.rect.w >= engine::Camera::kCanvasWidth;
        paint::roundedRect(renderer_, area, wholeWidth ? 0 : kPanelRadius * box_.scale, faded(panel->color, alpha));
    } else if (auto* text = dynamic_cast<const engine::Text*>(&widget)) {
        // A text whose value is still rolling shows the effect's words for now, but in the place
        // and style worked out from its real text.
        auto rolling = effects_.shownText(*text);
        if (auto placed = placedText(*text, box_)) {
            placed->style.color = faded(text->color, alpha);
            text_.draw(rolling ? *rolling : placed->text, area, placed->style);
        }
    } else if (auto* slider = dynamic_cast<const engine::Slider*>(&widget)) {
        float span = slider->maxValue - slider->minValue;
        // An empty or reversed range gives an empty bar instead of a division by zero. From 10 to
        // 50, a value of 20 fills a quarter.
        drawBar(area, span > 0 ? (slider->value - slider->minValue) / span : 0, faded(slider->fill, alpha), alpha);
    } else if (auto* image = dynamic_cast<const engine::Image*>(&widget)) {
        if (!image->picture.empty()) pictures_.draw(image->picture, area, 0, faded(image->color, alpha));
    } else if (auto* button = dynamic_cast<const engine::Button*>(&widget)) {
        drawButton(*button, button == heldButton, alpha);
    }
}

void Renderer::drawButton(const engine::Button& button, bool held, float alpha) {
    bool usable = button.interactable && button.available();
    Color face = usable ? button.color : greyedFace(button.color);
    if (held) face = paint::shade(face, 0.78f);
    face = faded(face, alpha);
    float depth = kButtonDepth * box_.scale;
    SDL_FRect area = pixels(button.rect);
    float radius = std::min(area.h * 0.3f, kPanelRadius * 1.5f * box_.scale);
    // Face and edge are both shorter than the button by the depth. At a scale of 1, a button 60
    // high at 100 has its face from 100 to 156 and its edge from 104 to 160; held, the face covers
    // 104 to 160, the same as the edge.
    SDL_FRect top{area.x, area.y + (held ? depth : 0), area.w, area.h - depth};
    drawRaisedEdge({area.x, area.y + depth, area.w, area.h - depth}, top, radius, faded(paint::shade(face, 0.6f), alpha), face.a == 255);
    paint::roundedRect(renderer_, top, radius, face);
    if (auto placed = placedText(button, box_, held, captionSizes_)) {
        placed->style.color = faded(usable ? Color{255, 255, 255, 255} : Color{160, 160, 166, 255}, alpha);
        text_.draw(placed->text, placed->area, placed->style);
    }
}

// The edge is the face's shape lower down; an opaque face hides all of it above the face's
// bottom corners, and all of it when pressed down onto it.
void Renderer::drawRaisedEdge(SDL_FRect edge, SDL_FRect face, float radius, Color colour, bool faceOpaque) {
    // Anything translucent lets the hidden part show through, so the shortcut below would leave a
    // visible seam; the whole edge is drawn instead.
    if (!faceOpaque || colour.a < 255) {
        paint::roundedRect(renderer_, edge, radius, colour);
        return;
    }
    if (face.y >= edge.y) return;
    const float faceCorner = std::min(radius, std::min(face.w, face.h) / 2);
    // Starts where the face's bottom corners begin to curve in. A face from 100 to 156 with a
    // radius of 18 hides the edge down to 138, and only the rest is painted.
    paint::roundedRectBelow(renderer_, edge, radius, face.y + face.h - faceCorner, colour);
}

void Renderer::drawSparks(const std::function<bool(const Effects::Spark&)>& inLayer) {
    for (const Effects::Spark& spark : effects_.sparks()) {
        if (!inLayer(spark)) continue;
        // Runs from 0 at birth to 1 at the end, so life must be above zero. The fade is slow at
        // first: halfway through, three quarters of the opacity remain.
        float t = spark.age / spark.life;
        Color colour = faded(spark.color, 1 - t * t);
        engine::Vec2 at = box_.toPixels(spark.at);
        if (!spark.ring) {
            paint::circle(renderer_, {at.x, at.y}, spark.size * box_.scale * (1 - 0.4f * t), colour);
            continue;
        }
        // A ring grows from 0.3 of its size to all of it, while a plain spark shrinks to 0.6. It
        // is made of dots 15 degrees apart.
        float radius = spark.size * box_.scale * (0.3f + 0.7f * t);
        constexpr int kDots = 24;
        for (int i = 0; i < kDots; ++i) {
            float angle = static_cast<float>(i) * 2 * 3.14159265f / kDots;
            paint::circle(renderer_, {at.x + radius * std::cos(angle), at.y + radius * std::sin(angle)}, 2.5f * box_.scale, colour);
        }
    }
}

void Renderer::drawGhosts() {
    for (const Effects::Ghost& ghost : effects_.ghosts()) {
        // The ghost's position is its centre in canvas pixels; it does not go through the camera.
        engine::Vec2 at = ghost.now();
        pictures_.draw(ghost.picture, pixels({at.x - ghost.side / 2, at.y - ghost.side / 2, ghost.side, ghost.side}));
    }
}

// The amounts flying to their counters, those of one layer (see drawInterface).
void Renderer::drawFlights(const std::function<bool(const Effects::Flight&)>& inLayer) {
    constexpr float kIcon = 30;
    for (const Effects::Flight& flight : effects_.flights()) {
        if (!inLayer(flight)) continue;
        float alpha = flight.opacity();
        if (alpha <= 0) continue;
        engine::Vec2 at = flight.now();
        pictures_.draw(flight.picture, pixels({at.x - kIcon / 2, at.y - kIcon / 2, kIcon, kIcon}), 0, faded({255, 255, 255, 255}, alpha));
        if (flight.text.empty()) continue;
        // The text starts 2 canvas pixels right of the icon, and its box, 36 high from 18 above,
        // is centred on the icon's middle. The font size is in output pixels, hence the scale.
        text_.draw(flight.text, pixels({at.x + kIcon / 2 + 2, at.y - 18, 120, 36}),
                   {26 * box_.scale, faded({255, 236, 140, 255}, alpha), engine::Text::Align::Left, true});
    }
}

bool Renderer::saveScreenshot(const std::filesystem::path& file, std::ostream& report) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // RGBA32 means the bytes red, green, blue, alpha in memory on any machine. The read below must
    // use the same format as the surface, because SDL writes straight into its pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        report << "dicewall: cannot take a screenshot: " << SDL_GetError() << "\n";
        return false;
    }
    bool saved = false;
    std::string problem;
    // No rectangle means the whole output, bars included. Both failures fall through to the one
    // SDL_FreeSurface below, so an early return here would leak the surface.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0)
        report << "dicewall: cannot read the window's pixels: " << SDL_GetError() << "\n";
    else if (!(saved = writePng(surface, file, problem)))
        report << "dicewall: cannot write the screenshot " << file.string() << ": " << problem << "\n";
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace dw::app
