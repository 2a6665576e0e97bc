#pragma once
// Where and how the window draws a widget's words: a Text widget's text in its rectangle,
// a button's caption on its face above its own text children. The drawing and the tests
// that hold every label to its box both place text through here.
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Widgets.h"
#include "window/Letterbox.h"
#include "window/TextCache.h"

namespace dw::app {

struct PlacedText {
    std::string text;
    SDL_FRect area{};  ///< output pixels
    TextCache::Style style;
};

/// The caption sizes (output pixels) shared by each group of buttons (Button::captionGroup).
using CaptionSizes = std::map<std::string, float, std::less<>>;

/// The words `widget` shows, unless it shows none; `held` lowers a button's caption with its face.
std::optional<PlacedText> placedText(const engine::Widget& widget, const Letterbox& box, bool held = false,
                                     const CaptionSizes& shared = {});

/// For each group of buttons among `widgets`, the largest caption size all of them fit at,
/// as `fittedSize` finds it for one caption.
CaptionSizes sharedCaptionSizes(const std::vector<engine::Widget*>& widgets, const Letterbox& box,
                                const std::function<int(const PlacedText&)>& fittedSize);

}  // namespace dw::app
