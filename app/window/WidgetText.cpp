// A widget's words placed in output pixels, and the caption size a group of buttons shares.
#include "window/WidgetText.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace dw::app {

namespace {
constexpr float kButtonDepth = 4;  ///< canvas pixels of a button's raised edge

SDL_FRect pixels(const Letterbox& box, engine::Rect canvas) {
    engine::Rect r = box.toPixels(canvas);
    return {r.x, r.y, r.w, r.h};
}

/// A button's own text children, whose place its caption leaves free.
float labelBottom(const engine::Button& button) {
    const engine::Rect& r = button.rect;
    float bottom = r.y + r.h;
    for (const engine::Object* child : button.object().children()) {
        if (!child->activeSelf()) continue;
        auto* text = child->getComponent<engine::Text>();
        // Texts starting in the top quarter are passed over; of the others the highest one bounds
        // the caption.
        if (text && text->rect.y > r.y + r.h * 0.25f && text->rect.y < bottom) bottom = text->rect.y;
    }
    // At least 40% of the height must remain for the caption. On a button 100 high a child text at
    // 60 leaves it the upper 60, while one at 35 is ignored and the caption gets the whole face.
    return bottom - r.y >= r.h * 0.4f ? bottom : r.y + r.h;
}

PlacedText caption(const engine::Button& button, const Letterbox& box, bool held, const CaptionSizes& shared) {
    engine::Rect labelRect = button.rect;
    labelRect.h = labelBottom(button) - labelRect.y - kButtonDepth;
    SDL_FRect area = pixels(box, labelRect);
    const float faceWidth = area.w;
    area.y += held ? kButtonDepth * box.scale : 0;
    // A margin of 5% on each side: a face 200 wide leaves 180 for the words.
    area.x += faceWidth * 0.05f;
    area.w -= faceWidth * 0.1f;
    // In canvas pixels before scaling: a button 50 high gets 21, one 100 high is held to 34.
    float size = std::clamp(button.rect.h * 0.42f, 14.0f, 34.0f) * box.scale;
    // The shared size was measured in output pixels, so it is not scaled again.
    if (auto group = shared.find(button.captionGroup); !button.captionGroup.empty() && group != shared.end()) size = group->second;
    return {button.label, area, {size, {255, 255, 255, 255}, engine::Text::Align::Center, true, TextKind::ButtonCaption}};
}
}  // namespace

std::optional<PlacedText> placedText(const engine::Widget& widget, const Letterbox& box, bool held, const CaptionSizes& shared) {
    if (auto* text = dynamic_cast<const engine::Text*>(&widget)) {
        if (text->text.empty()) return std::nullopt;
        return PlacedText{text->text, pixels(box, widget.rect), {text->fontSize * box.scale, text->color, text->align, false}};
    }
    if (auto* button = dynamic_cast<const engine::Button*>(&widget); button && !button->label.empty())
        return caption(*button, box, held, shared);
    return std::nullopt;
}

CaptionSizes sharedCaptionSizes(const std::vector<engine::Widget*>& widgets, const Letterbox& box,
                                const std::function<int(const PlacedText&)>& fittedSize) {
    CaptionSizes sizes;
    for (const engine::Widget* widget : widgets) {
        auto* button = dynamic_cast<const engine::Button*>(widget);
        if (!button || button->captionGroup.empty() || button->label.empty()) continue;
        // Measured with no shared sizes and the button not held, so each caption starts from its
        // own button's size.
        const auto fitted = static_cast<float>(fittedSize(caption(*button, box, false, {})));
        auto [at, added] = sizes.emplace(button->captionGroup, fitted);
        // The smallest fit wins: captions fitting at 28 and 22 both get 22.
        if (!added) at->second = std::min(at->second, fitted);
    }
    return sizes;
}

}  // namespace dw::app
